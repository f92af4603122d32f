#!/usr/bin/env python3
"""Writes the two pages of the program from the page template, the two subset fonts and the
linked program (zellbild.js and zellbild.wasm):

  OUT/zellbild.html   one self-contained file: fonts, script and WebAssembly inside, the last two
                      gzip-compressed; it needs no server and plays offline as it is
  OUT/site/           the page for a web server, installable as an app that plays offline:
                      index.html, the script and the WebAssembly named by their contents
                      (zellbild.HASH.js, zellbild.HASH.wasm), the web app manifest
                      zellbild.webmanifest with its icons in icons/, and service-worker.js, which
                      keeps these files in a cache named by the version and their contents

Both pages open with their first frame: the window as plain HTML, made from the window's design
that the program wrote down (app/window_design.cpp), with the scripts that arrange it for the
screen inside the page's head. The program itself is asked for only once that frame has been
painted; every script whose one job is to load or start it carries data-zb-program, so the page
without them is the frame alone.

The fonts' licence notice goes into both pages as a comment and beside them as
site/LICENSE-fonts.txt.

usage: make_pages.py --template page.html.in --fonts REGULAR.woff BOLD.woff
                     --font-licence LICENCE.txt --frame WINDOW.json --frame-scripts SCRIPT.js...
                     --program zellbild.js zellbild.wasm --page-scripts SCRIPT...
                     --manifest MANIFEST.json --service-worker WORKER.js --icons ICON.png...
                     --version VERSION --out OUT
       make_pages.py @ARGUMENTS_FILE [option...]   (one argument a line; later options win)
"""
import argparse
import base64
import gzip
import hashlib
import html
import json
import os
import sys


def inline_script(code, program=False):
    # A script inside the page ends at the first "</script", whatever quotes surround it. The
    # scripts that only load and start the program are marked: the page without them is the first
    # frame alone.
    opening = "<script data-zb-program>" if program else "<script>"
    return opening + "\n" + code.replace("</script", "<\\/script") + "\n</script>"


def ascii_script(code):
    # The pages are kept to ASCII: the browser then holds a page and its scripts as one-byte text,
    # where a single other character anywhere has it decode, scan and parse all of it as two-byte
    # text, several times slower. In a script any character may be written as a \u
    # escape, in strings, comments and names alike.
    escaped = []
    for character in code:
        if ord(character) < 0x80:
            escaped.append(character)
        else:
            units = character.encode("utf-16-be")
            escaped.extend("\\u" + units[i : i + 2].hex() for i in range(0, len(units), 2))
    return "".join(escaped)


def packed_block(block_id, data):
    # mtime=0: the same input gives the same page.
    packed = base64.b64encode(gzip.compress(data, compresslevel=9, mtime=0)).decode("ascii")
    return (
        f'<script type="application/octet-stream" id="{block_id}" data-zb-program>{packed}</script>'
    )


# Starts the single file's program once the first frame is on the screen, from its blocks: the
# base64 text of the gzip-compressed script and WebAssembly, which the program's worker unpacks
# (web_page_start.js).
SINGLE_FILE_LOADER = """zellbildAfterFirstFrame(function () {
  function packed(id) {
    const block = document.getElementById(id);
    const text = block.textContent;
    block.remove();
    return { packed: text };
  }
  zellbildProgram.start({ script: packed('zb-script'), wasm: packed('zb-wasm') });
});"""


# Starts the site's program once the first frame is on the screen: its script and WebAssembly,
# named by their contents, fetched from the server (or the service worker's cache) by the program's
# worker.
SITE_LOADER = """zellbildAfterFirstFrame(function () {
  zellbildProgram.start({ script: { url: @SCRIPT_NAME@ }, wasm: { url: @WASM_NAME@ } });
});"""


# What the site adds to the page's head: the manifest and its icon.
SITE_HEAD = """<link rel="manifest" href="zellbild.webmanifest">
<link rel="icon" href="icons/zellbild-192.png" sizes="192x192" type="image/png">
<link rel="apple-touch-icon" href="icons/zellbild-192.png">"""

# The site's service worker is registered once the page has loaded, so that its fetching of the
# files for the cache does not compete with the first visit's own.
SITE_REGISTRATION = """// The site plays offline once visited: its service worker keeps this version's files.
if ('serviceWorker' in navigator) {
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('service-worker.js').catch(function () {});
  });
}"""


# The window's parts as the page's first frame shows them: the classes of the frame's own rules in
# page.html.in (zf-*, never the program's zb-* or data-name, which the program's elements and
# what reads them go by) and the attribute that names a control for its arrangement.
FRAME_CLASSES = {
    "panel": "zf-panel",
    "label": "zf-label",
    "button": "zf-button",
    "memo": "zf-memo",
    "list": "zf-list",
    "paintbox": "zf-paintbox",
}
FRAME_NAME = "data-frame-name"
FONT_FAMILY = "'Zellbild Sans'"


def html_text(text):
    """Text for the page's HTML: escaped, and ASCII, other characters as references."""
    return html.escape(text, quote=True).encode("ascii", "xmlcharrefreplace").decode("ascii")


def drawing(shapes, width, height):
    """What the program draws on a paint box at first ([left, top, width, height, colour]
    rectangles in design pixels) as a picture that scales with the paint box, one path a
    colour."""
    paths = {}
    for left, top, shape_width, shape_height, colour in shapes:
        paths.setdefault(colour, []).append(
            f"M{left} {top}h{shape_width}v{shape_height}h{-shape_width}z"
        )
    drawn = "".join(f'<path fill="{html_text(c)}" d="{"".join(p)}"/>' for c, p in paths.items())
    return (
        f'<svg viewBox="0 0 {width} {height}" preserveAspectRatio="none" shape-rendering="crispEdges"'
        f' style="display:block;width:100%;height:100%">{drawn}</svg>'
    )


def frame_control(control, children):
    """One control of the frame with its children inside, placed and coloured as the program's
    page makes the control's element (web_page.js's createControl)."""
    bounds = control["bounds"]
    font = ("bold " if control["bold"] else "") + f"{control['fontPx']}px {FONT_FAMILY}"
    style = [
        f"left:{bounds['left']}px",
        f"top:{bounds['top']}px",
        f"width:{bounds['width']}px",
        f"height:{bounds['height']}px",
        f"font:{font}",
        f"color:{control['fontColor']}",
    ]
    kind = control["kind"]
    if kind == "paintbox":
        # Its face, white until the program draws the board on it, as a new surface is.
        style.append("background:#ffffff")
    elif kind != "button":  # a button keeps the browser's own face
        style.append(f"background:{control['color']}")
    text = ""
    tag = "div"
    if kind == "label":
        tag = "span"
        text = html_text(control["caption"] or "")
    elif kind == "button":
        tag = "button"
        text = html_text(control["caption"] or "")
    elif kind == "memo":
        if not control["wordWrap"]:
            style.append("white-space:pre")
        if control["border"]:
            style.append("border:1px solid #767676")  # a textarea's own
        text = html_text("\n".join(control["lines"] or []))
    if control.get("drawn"):
        text = drawing(control["drawn"], bounds["width"], bounds["height"])
    kind_class = FRAME_CLASSES.get(kind, "zf-panel")
    attributes = (
        f'class="{kind_class}" {FRAME_NAME}="{html_text(control["name"])}"'
        f' style="{html_text(";".join(style))}"'
    )
    if tag == "button":
        attributes = 'type="button" ' + attributes
    return f"<{tag} {attributes}>{text}{''.join(children)}</{tag}>"


def frame_markup(window):
    """The window as plain HTML: its menu bar and client area with every control shown, each
    inside its parent; the program's hidden controls are left out."""

    def inside(parent):
        return [
            frame_control(control, inside(control["name"]))
            for control in window["controls"]
            if control["parent"] == parent and control["visible"]
        ]

    items = "".join(
        f'<button type="button" class="zf-menu-item" {FRAME_NAME}="{html_text(item["name"])}">'
        f'{html_text(item["caption"])}</button>'
        for item in window["menu"]
        if item["visible"]
    )
    client_style = html_text(
        f"width:{window['width']}px;height:{window['height']}px;background:{window['color']}"
    )
    return (
        '<div class="zf-window" inert>'
        f'<div class="zf-menubar">{items}</div>'
        f'<div class="zf-client" style="{client_style}">{"".join(inside(None))}</div>'
        "</div>"
    )


def first_frame(window, scripts):
    """The page's first frame: (the scripts for the head, the frame for the top of the body). The
    body's part calls the head's to arrange the frame as soon as it is parsed, before the
    browser paints it."""
    data = {**window, "controls": [{**c, "lines": None} for c in window["controls"]]}
    shown = (
        "zellbildFrame.show(" + json.dumps(data, ensure_ascii=True, separators=(",", ":")) + ");"
    )
    head = inline_script(ascii_script("\n".join(read_text(path) for path in scripts)))
    return head, frame_markup(window) + "\n" + inline_script(shown)


def arguments():
    parser = argparse.ArgumentParser(fromfile_prefix_chars="@", description=__doc__.split("\n")[0])
    parser.add_argument("--template", required=True)
    parser.add_argument("--fonts", nargs=2, required=True, metavar=("REGULAR", "BOLD"))
    parser.add_argument("--font-licence", required=True)
    parser.add_argument("--frame", required=True, metavar="WINDOW_JSON")
    parser.add_argument("--frame-scripts", nargs="+", required=True, metavar="SCRIPT")
    parser.add_argument("--program", nargs=2, required=True, metavar=("SCRIPT", "WASM"))
    parser.add_argument("--page-scripts", nargs="+", required=True, metavar="SCRIPT")
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--service-worker", required=True)
    parser.add_argument("--icons", nargs="+", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--out", required=True)
    return parser.parse_args()


def read_text(path):
    with open(path, encoding="utf-8") as source:
        return source.read()


def read_bytes(path):
    with open(path, "rb") as source:
        return source.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as target:
        target.write(data)


def integrity(data):
    """The Subresource Integrity hash of a file's bytes."""
    return "sha384-" + base64.b64encode(hashlib.sha384(data).digest()).decode("ascii")


def site_manifest(path, icon_names):
    """The manifest as the site serves it, ASCII with escapes, after checking that every icon it
    names is one of the site's."""
    manifest = json.loads(read_text(path))
    for icon in manifest.get("icons", []):
        if icon["src"] not in icon_names:
            sys.exit(f"{path}: the icon {icon['src']} is none of the icons given")
    return (json.dumps(manifest, ensure_ascii=True, indent=2) + "\n").encode("ascii")


def content_name(stem, extension, data):
    """A file's name with a hash of its bytes in it. A page names its script and WebAssembly so, and
    the script its WebAssembly: a page of one version can only ever load its own, also from a
    server half way through an update or past a cache that lost some of its files."""
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:16]}{extension}"


def site_program(code, wasm):
    """The script and the WebAssembly of the site, [(name, bytes)], the script asking for the
    WebAssembly by its name."""
    wasm_name = content_name("zellbild", ".wasm", wasm)
    if code.count('"zellbild.wasm"') + code.count("'zellbild.wasm'") != 1:
        sys.exit("make_pages.py: the program's script does not name zellbild.wasm exactly once")
    code = code.replace('"zellbild.wasm"', json.dumps(wasm_name)).replace(
        "'zellbild.wasm'", json.dumps(wasm_name)
    )
    script = code.encode("ascii")
    return [(content_name("zellbild", ".js", script), script), (wasm_name, wasm)]


def remove_old_programs(site, kept):
    """Removes the script and WebAssembly of earlier builds from the site's folder."""
    if not os.path.isdir(site):
        return
    for name in os.listdir(site):
        if name.startswith("zellbild.") and name.endswith((".js", ".wasm")) and name not in kept:
            os.remove(os.path.join(site, name))


def service_worker(template_path, version, files):
    """The worker for the site's files, [(path, bytes)], the page first. Its cache is named by the
    version and a hash of the files and of the worker's own code, so another release, or another
    build of the same one, never reads a cache the worker before filled."""
    template = read_text(template_path)
    digest = hashlib.sha256(template.encode("utf-8"))
    for path, data in files:
        digest.update(path.encode("utf-8") + b"\0" + hashlib.sha256(data).digest())
    cache_name = f"zellbild-{version}-{digest.hexdigest()[:16]}"
    listed = (
        "[\n"
        + ",\n".join("  " + json.dumps([path, integrity(data)]) for path, data in files)
        + "\n]"
    )
    if "'@CACHE_NAME@'" not in template or "'@FILES@';" not in template:
        sys.exit(f"{template_path}: the worker has no place for its cache name or its files")
    code = template.replace("@CACHE_NAME@", cache_name).replace("'@FILES@'", listed)
    return ascii_script(code).encode("ascii")


def main():
    options = arguments()
    if not options.version or not all(c.isalnum() or c in ".-+_" for c in options.version):
        sys.exit(f"make_pages.py: the version {options.version!r} is no name for a cache")
    page = read_text(options.template)
    notice = read_text(options.font_licence)
    if "--" in notice:
        sys.exit(f"{options.font_licence}: a comment of the page cannot hold two hyphens in a row")
    page = page.replace("@FONT_LICENCE@", "\n" + notice)
    for marker, path in zip(("@FONT_REGULAR@", "@FONT_BOLD@"), options.fonts):
        page = page.replace(marker, base64.b64encode(read_bytes(path)).decode("ascii"))
    if not page.isascii():
        sys.exit(f"{options.template}: write characters beyond ASCII as entities or escapes")
    frame_head, frame = first_frame(json.loads(read_text(options.frame)), options.frame_scripts)
    page = page.replace("@FRAME_SCRIPTS@", frame_head).replace("@FRAME@", frame)
    code = ascii_script(read_text(options.program[0]))
    wasm = read_bytes(options.program[1])
    # The page's side of the program's window (web_page.js and its parts), in both pages as it is:
    # it starts the program and shows its window.
    page_side = inline_script(
        ascii_script("\n".join(read_text(path) for path in options.page_scripts)), program=True
    )

    # The WebAssembly and the program's script travel inside the page gzip-compressed, as base64
    # in blocks that are not run, so nothing is fetched from the disk (where browsers fetch
    # nothing) or a server, and the file is a third of what it would be uncompressed. Once the
    # first frame shows, the loader unpacks both with the browser's own gzip decoder
    # (DecompressionStream) and compiles the WebAssembly on the browser's compiler threads as it
    # comes out of the decoder; the program's script then runs in its worker, where its runtime
    # instantiates the compiled module. (A data: URL given to fetch cost more: the whole URL is
    # copied and parsed as a URL several times.)
    single = page.replace("@HEAD@\n", "").replace(
        "@SCRIPT@",
        packed_block("zb-wasm", wasm)
        + "\n"
        + packed_block("zb-script", code.encode("ascii"))
        + "\n"
        + page_side
        + "\n"
        + inline_script(SINGLE_FILE_LOADER, program=True),
    )
    write(os.path.join(options.out, "zellbild.html"), single.encode("ascii"))

    icons = [("icons/" + os.path.basename(path), read_bytes(path)) for path in options.icons]
    program = site_program(code, wasm)
    (script_name, _), (wasm_name, _) = program
    loader = SITE_LOADER.replace("@SCRIPT_NAME@", json.dumps(script_name)).replace(
        "@WASM_NAME@", json.dumps(wasm_name)
    )
    index = page.replace("@HEAD@", SITE_HEAD).replace(
        "@SCRIPT@",
        page_side
        + "\n"
        + inline_script(loader, program=True)
        + "\n"
        + inline_script(SITE_REGISTRATION),
    )
    files = (
        [("./", index.encode("ascii"))]
        + program
        + [
            ("zellbild.webmanifest", site_manifest(options.manifest, [name for name, _ in icons])),
        ]
        + icons
        + [("LICENSE-fonts.txt", notice.encode("utf-8"))]
    )
    site = os.path.join(options.out, "site")
    remove_old_programs(site, {script_name, wasm_name})
    for path, data in files:
        write(os.path.join(site, "index.html" if path == "./" else path), data)
    write(
        os.path.join(site, "service-worker.js"),
        service_worker(options.service_worker, options.version, files),
    )


if __name__ == "__main__":
    main()
