#!/usr/bin/env python3
"""Tests what make_pages.py (platform/ports/web) writes of the page's first frame: the window's
controls as plain HTML, nested as the window has them, under names of the frame's own; and that in
both pages every script that loads or starts the program carries data-zb-program, so that the page
without them is the frame alone, which asks for nothing of the program."""
import html.parser
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
WEB = os.path.join(ROOT, "platform", "ports", "web")
sys.path.insert(0, WEB)
import make_pages  # noqa: E402


def control(name, kind, parent, bounds, **more):
    left, top, width, height = bounds
    described = {
        "name": name,
        "kind": kind,
        "parent": parent,
        "align": "none",
        "bounds": {"left": left, "top": top, "width": width, "height": height},
        "box": {"left": left, "top": top, "width": width, "height": height},
        "fontPx": 12,
        "bold": False,
        "fontColor": "#000000",
        "color": "#f0f0f0",
        "visible": True,
        "caption": None,
        "autoSize": False,
        "lines": None,
        "wordWrap": False,
        "border": False,
        "namedBy": None,
        "grid": None,
    }
    described.update(more)
    return described


# A window of each kind of control, one hidden, one inside a panel inside a panel.
WINDOW = {
    "name": "main",
    "caption": "Zellbild",
    "width": 300,
    "height": 200,
    "color": "#f0f0f0",
    "menu": [
        {"name": "Quit", "caption": "Beenden", "visible": True},
        {"name": "Hidden", "caption": "M", "visible": False},
    ],
    "controls": [
        control("Outer", "panel", None, (0, 0, 300, 200), align="client"),
        control("Side", "panel", "Outer", (0, 0, 100, 200), align="left"),
        control("Heading", "label", "Side", (4, 4, 40, 14), caption="Lösung", bold=True),
        control("Go", "button", "Side", (4, 30, 90, 25), caption="Neues <Spiel>"),
        control("Rules", "memo", "Side", (4, 60, 90, 100), lines=["a & b", "", "ü"], wordWrap=True),
        control("Bank", "list", "Side", (4, 170, 90, 20), visible=False),
        control(
            "Board",
            "paintbox",
            "Outer",
            (100, 0, 200, 200),
            align="client",
            drawn=[
                [10, 20, 150, 2, "#000000"],
                [10, 22, 1, 50, "#000000"],
                [3, 4, 5, 6, "#ff0000"],
            ],
        ),
    ],
}


class Elements(html.parser.HTMLParser):
    """The elements of a piece of HTML: (tag, attributes, names of the framed controls it stands
    in, its text)."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.found = []
        self.open = []

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        inside = [a.get("data-frame-name") for _, a, _ in self.open if a.get("data-frame-name")]
        entry = [tag, attributes, inside, ""]
        self.found.append(entry)
        self.open.append((tag, attributes, entry))

    def handle_endtag(self, tag):
        while self.open:
            if self.open.pop()[0] == tag:
                break

    def handle_data(self, data):
        if self.open:
            self.open[-1][2][3] += data


def elements(markup):
    parser = Elements()
    parser.feed(markup)
    return parser.found


class FrameMarkupTest(unittest.TestCase):
    def setUp(self):
        self.markup = make_pages.frame_markup(WINDOW)
        self.elements = elements(self.markup)
        self.named = {
            a["data-frame-name"]: (t, a, i, x)
            for t, a, i, x in self.elements
            if "data-frame-name" in a
        }

    def test_every_shown_control_inside_its_parent(self):
        self.assertEqual(
            {name: inside for name, (_, _, inside, _) in self.named.items()},
            {
                "Quit": [],
                "Outer": [],
                "Side": ["Outer"],
                "Heading": ["Outer", "Side"],
                "Go": ["Outer", "Side"],
                "Rules": ["Outer", "Side"],
                "Board": ["Outer"],
            },
        )

    def test_elements_texts_and_places_as_the_program_makes_them(self):
        cases = [
            ("Heading", "span", "zf-label", "Lösung", "font:bold 12px"),
            ("Go", "button", "zf-button", "Neues <Spiel>", "left:4px;top:30px;width:90px"),
            ("Rules", "div", "zf-memo", "a & b\n\nü", "height:100px"),
            ("Board", "div", "zf-paintbox", "", "background:#ffffff"),
            ("Side", "div", "zf-panel", "", "background:#f0f0f0"),
        ]
        for name, tag, kind_class, text, style in cases:
            with self.subTest(name=name):
                found_tag, attributes, _, found_text = self.named[name]
                self.assertEqual(
                    (found_tag, attributes["class"], found_text), (tag, kind_class, text)
                )
                self.assertIn(style, attributes["style"])

    def test_the_paint_box_shows_what_the_program_draws_first(self):
        drawn = [
            (tag, attributes.get("viewbox") or attributes.get("d"), attributes.get("fill"))
            for tag, attributes, inside, _ in self.elements
            if inside == ["Outer", "Board"]
        ]
        self.assertEqual(
            drawn,
            [
                ("svg", "0 0 200 200", None),
                ("path", "M10 20h150v2h-150zM10 22h1v50h-1z", "#000000"),
                ("path", "M3 4h5v6h-5z", "#ff0000"),
            ],
        )

    def test_names_of_its_own_in_ascii(self):
        self.assertTrue(self.markup.isascii())
        for tag, attributes, _, _ in self.elements:
            self.assertNotIn("data-name", attributes)
            self.assertNotIn("id", attributes)
            self.assertTrue(
                all(c.startswith("zf-") for c in attributes.get("class", "").split()), tag
            )
        self.assertEqual(self.elements[0][:2], ["div", {"class": "zf-window", "inert": None}])

    def test_the_frame_script_is_handed_the_design_without_the_rules_text(self):
        folder = tempfile.mkdtemp(prefix="zellbild-frame-")
        self.addCleanup(shutil.rmtree, folder)
        script = os.path.join(folder, "frame.js")
        with open(script, "w", encoding="utf-8") as out:
            out.write("// für den Rahmen\n")
        head, body = make_pages.first_frame(WINDOW, [script])
        self.assertEqual(head, "<script>\n// f\\u00fcr den Rahmen\n\n</script>")
        call = re.search(r"zellbildFrame\.show\((.*)\);\n</script>$", body)
        shown = json.loads(call.group(1))
        self.assertEqual([c["lines"] for c in shown["controls"]], [None] * len(WINDOW["controls"]))
        self.assertEqual(shown["controls"][2]["caption"], "Lösung")


class PagesTest(unittest.TestCase):
    """Both pages made from the real template with a stand-in program."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="zellbild-pages-")
        stand_ins = {
            "regular.woff": b"wOFFregular",
            "bold.woff": b"wOFFbold",
            "program.wasm": b"\0asm",
        }
        for name, data in stand_ins.items():
            with open(os.path.join(cls.folder, name), "wb") as out:
                out.write(data)
        with open(os.path.join(cls.folder, "program.js"), "w", encoding="utf-8") as out:
            out.write("var wasm = 'zellbild.wasm';\n")
        with open(os.path.join(cls.folder, "window.json"), "w", encoding="utf-8") as out:
            json.dump(WINDOW, out)
        icons = os.path.join(ROOT, "resources", "icons", "web")
        arguments = ["--template", os.path.join(WEB, "page.html.in")]
        arguments += ["--fonts"] + [
            os.path.join(cls.folder, n) for n in ("regular.woff", "bold.woff")
        ]
        arguments += ["--font-licence", os.path.join(WEB, "font-licence.txt")]
        arguments += ["--frame", os.path.join(cls.folder, "window.json")]
        arguments += ["--frame-scripts"] + [
            os.path.join(WEB, n)
            for n in ("web_page_font.js", "web_page_arrange.js", "web_page_frame.js")
        ]
        arguments += ["--program"] + [
            os.path.join(cls.folder, n) for n in ("program.js", "program.wasm")
        ]
        page_scripts = (
            "web_page_pointer.js",
            "web_page_dialogs.js",
            "web_page_grid.js",
            "web_page.js",
        )
        arguments += ["--page-scripts"] + [
            os.path.join(WEB, n) for n in page_scripts + ("web_page_start.js",)
        ]
        arguments += ["--manifest", os.path.join(WEB, "web_app_manifest.json")]
        arguments += ["--service-worker", os.path.join(WEB, "web_service_worker.js")]
        arguments += ["--icons"] + [os.path.join(icons, n) for n in sorted(os.listdir(icons))]
        arguments += ["--version", "1.0", "--out", cls.folder]
        subprocess.run([sys.executable, os.path.join(WEB, "make_pages.py")] + arguments, check=True)
        cls.pages = {}
        for name in ("zellbild.html", os.path.join("site", "index.html")):
            with open(os.path.join(cls.folder, name), encoding="ascii") as page:
                cls.pages[name] = page.read()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def test_the_frame_alone_asks_for_nothing_of_the_program(self):
        for name, page in self.pages.items():
            with self.subTest(page=name):
                alone = re.sub(
                    r"<script\b[^>]*\bdata-zb-program\b[^>]*>[\s\S]*?</script>", "", page
                )
                self.assertNotEqual(alone, page)
                for pattern in (
                    r"zellbild\.[0-9a-f]{16}\.(js|wasm)",
                    "zb-wasm",
                    "zb-script",
                    "DecompressionStream",
                ):
                    self.assertIsNone(re.search(pattern, alone), pattern)
                self.assertEqual(alone.count('<div class="zf-window" inert>'), 1)
                self.assertIn("zellbildFrame.show(", alone)

    def test_no_font_or_program_fetched_ahead(self):
        for name, page in self.pages.items():
            with self.subTest(page=name):
                self.assertNotIn("preload", page)
                self.assertIsNone(re.search(r"url\(\s*['\"]?data:", page))
                self.assertIn(make_pages.base64.b64encode(b"wOFFbold").decode(), page)


if __name__ == "__main__":
    unittest.main()
