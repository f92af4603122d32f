#!/usr/bin/env python3
"""Tests the layer-rule checker on a small tree of its own: it must report exactly the includes
that break the rule, name file and include, and fail; and pass a tree that keeps the rule."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

# (file, include as written) pairs that keep the rule.
KEPT = [
    ("platform/rtl/sysutils.cpp", '"platform/rtl/sysutils.h"'),
    ("platform/rtl/sysutils.cpp", "<cstdio>"),
    ("platform/rtl/native_file_posix.cpp", "<unistd.h>"),
    ("platform/rtl/native_file_posix.cpp", "<sys/stat.h>"),
    ("platform/rtl/native_file_posix.cpp", "<fcntl.h>"),
    ("platform/rtl/native_file_win32.cpp", "<windows.h>"),
    ("game/clues.cpp", '"platform/rtl/sysutils.h"'),
    ("savegame/savegame.cpp", '"game/state.h"'),
    ("savegame/savegame.cpp", '"platform/rtl/sysutils.h"'),
    ("platform/forms/forms.cpp", '"platform/rtl/sysutils.h"'),
    ("platform/forms/forms.cpp", '"port.h"'),  # beside the including file
    ("platform/ports/common/raster.cpp", '"platform/forms/forms.h"'),
    ("platform/ports/port_startup.h", '"platform/forms/port.h"'),
    ("platform/ports/qt/qt_port.cpp", "<QApplication>"),
    ("platform/ports/qt/qt_port.cpp", "<QtWidgets/QWidget>"),
    ("platform/ports/qt/qt_port.cpp", '"platform/ports/common/raster.h"'),
    ("platform/ports/qt/qt_port.cpp", '"platform/ports/port_startup.h"'),
    ("platform/ports/qt/qt_port.cpp", '"platform/ports/qt/qt_canvas.h"'),
    ("platform/ports/qt/qt_port.cpp", "<unistd.h>"),
    ("platform/ports/win32/win32_port.cpp", "<windows.h>"),
    ("platform/ports/win32/win32_port.cpp", "<commctrl.h>"),
    ("platform/ports/web/web_port.cpp", "<emscripten.h>"),
    ("platform/ports/web/web_port.cpp", "<emscripten/html5.h>"),
    ("platform/ports/headless/headless_port.cpp", '"platform/ports/common/raster.h"'),
    ("ui/uzellbild.cpp", '"game/state.h"'),
    ("ui/uzellbild.cpp", '"savegame/savegame.h"'),
    ("ui/uzellbild.cpp", '"platform/forms/forms.h"'),
    ("app/main.cpp", '"platform/ports/port_startup.h"'),
    ("app/main.cpp", '"ui/uzellbild.h"'),
    ("tests/game/clues_test.cpp", '"platform/ports/headless/headless_port.h"'),
    ("tests/game/clues_test.cpp", "<gtest/gtest.h>"),
    ("tests/game/clues_test.cpp", '"gtest/gtest.h"'),
    ("tests/savegame/file_test.cpp", "<unistd.h>"),
    ("tests/qt/canvas_test.cpp", "<QImage>"),
    ("tests/win32/canvas_test.cpp", "<windows.h>"),
    ("tests/web/canvas_test.cpp", "<emscripten.h>"),
    ("bench/qt_bench.cpp", "<QApplication>"),
    ("bench/startup_probe.c", "<X11/Xlib.h>"),
    ("bench/startup_probe.c", "<sys/wait.h>"),
    ("fuzz/savegame_fuzzer.cpp", '"savegame/savegame.h"'),
    ("fuzz/savegame_fuzzer.cpp", '"platform/ports/headless/headless_port.h"'),
]

# (file, include as written) pairs that break it.
BROKEN = [
    ("platform/rtl/textfile.cpp", "<unistd.h>"),
    ("platform/rtl/textfile.cpp", "<windows.h>"),
    ("platform/rtl/textfile.cpp", '"game/state.h"'),
    ("platform/rtl/textfile.cpp", '"../../game/state.h"'),
    ("platform/rtl/native_file_posix.cpp", "<windows.h>"),
    ("platform/rtl/native_file_win32.cpp", "<unistd.h>"),
    ("platform/rtl/native_file_win32.cpp", "<QFile>"),
    ("game/clues.cpp", '"savegame/savegame.h"'),
    ("game/clues.cpp", '"ui/uzellbild.h"'),
    ("game/clues.cpp", "<QString>"),
    ("game/clues.cpp", "<sys/stat.h>"),
    ("savegame/savegame.cpp", '"platform/forms/forms.h"'),
    ("platform/forms/forms.cpp", '"game/state.h"'),
    ("platform/forms/forms.cpp", "<windows.h>"),
    ("platform/forms/forms.cpp", '"platform/ports/qt/qt_port.h"'),
    ("platform/ports/common/raster.cpp", "<QImage>"),
    ("platform/ports/common/raster.cpp", '"platform/ports/qt/qt_canvas.h"'),
    ("platform/ports/port_startup.h", '"platform/ports/qt/qt_port.h"'),
    ("platform/ports/qt/qt_port.cpp", '"platform/ports/win32/win32_utf16.h"'),
    ("platform/ports/qt/qt_port.cpp", '"ui/uzellbild.h"'),
    ("platform/ports/qt/qt_port.cpp", '"game/state.h"'),
    ("platform/ports/headless/headless_port.cpp", "<QImage>"),
    ("ui/uzellbild.cpp", '"platform/ports/qt/qt_port.h"'),
    ("ui/uzellbild.cpp", '"platform/ports/port_startup.h"'),
    ("ui/uzellbild.cpp", "<windows.h>"),
    ("ui/uzellbild.cpp", "<WinUser.h>"),
    ("ui/uzellbild.cpp", "<X11/Xlib.h>"),
    ("ui/uzellbild.cpp", "<gtk/gtk.h>"),
    ("ui/uzellbild.cpp", "<emscripten.h>"),
    ("app/main.cpp", "<QApplication>"),
    ("app/main.cpp", "<unistd.h>"),
    ("tests/game/clues_test.cpp", "<windows.h>"),
    ("tests/ui/board_test.cpp", "<QApplication>"),
    ("tests/headless/pixels_test.cpp", "<QImage>"),  # the headless port has no toolkit
    ("bench/window_bench.cpp", "<X11/Xlib.h>"),
    ("bench/tools/qt_probe.cpp", "<QImage>"),
    ("fuzz/savegame_fuzzer.cpp", "<windows.h>"),
]

# A file outside every layer is reported as such, whatever it includes.
STRAY = "tools/helper.cpp"


def write_tree(root, pairs, spaced=False):
    """One file a path with its includes; every header of ours named there exists."""
    by_file = {}
    for path, include in pairs:
        by_file.setdefault(path, []).append(include)
    for path, includes in by_file.items():
        full = os.path.join(root, *path.split("/"))
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as source:
            source.write("// a file of the fixture tree\n")
            for include in includes:
                # "#  include" is the same directive as "#include".
                source.write(f"#  include {include}\n" if spaced else f"#include {include}\n")
    for header in (
        "platform/rtl/sysutils.h",
        "game/state.h",
        "savegame/savegame.h",
        "platform/forms/forms.h",
        "platform/forms/port.h",
        "ui/uzellbild.h",
        "platform/ports/port_startup.h",
        "platform/ports/common/raster.h",
        "platform/ports/qt/qt_port.h",
        "platform/ports/qt/qt_canvas.h",
        "platform/ports/win32/win32_utf16.h",
        "platform/ports/headless/headless_port.h",
    ):
        full = os.path.join(root, *header.split("/"))
        if not os.path.exists(full):
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as source:
                source.write("#pragma once\n")


class CheckerTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def test_a_tree_that_keeps_the_rule_passes(self):
        write_tree(self.root, KEPT)
        self.assertEqual([str(b) for b in check_layers.check(self.root)], [])
        run = subprocess.run([sys.executable, CHECKER, self.root], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)

    def test_exactly_the_breaking_includes_are_reported(self):
        for spaced in (False, True):
            with self.subTest(spaced=spaced), tempfile.TemporaryDirectory() as root:
                write_tree(root, KEPT + BROKEN, spaced)
                found = {(b.path, b.include) for b in check_layers.check(root)}
                expected = set(BROKEN)
                self.assertEqual(sorted(expected - found), [], "breaches the checker missed")
                self.assertEqual(sorted(found - expected), [], "includes wrongly reported")

    def test_a_file_outside_the_layers_is_reported(self):
        write_tree(self.root, KEPT + [(STRAY, "<vector>")])
        breaches = check_layers.check(self.root)
        self.assertEqual([(b.path, b.line) for b in breaches], [(STRAY, 0)])
        self.assertIn("no layer", breaches[0].reason)

    def test_build_output_and_hidden_folders_are_not_sources(self):
        write_tree(
            self.root,
            KEPT
            + [
                ("build/test/game/x.cpp", "<QImage>"),
                (".git/x.cpp", "<QImage>"),
                ("platform/ports/web/node_modules/x.h", "<QImage>"),
            ],
        )
        self.assertEqual([str(b) for b in check_layers.check(self.root)], [])

    def test_a_breach_fails_the_run_and_names_file_line_and_include(self):
        write_tree(self.root, KEPT + [("game/clues.cpp", "<QString>")])
        run = subprocess.run([sys.executable, CHECKER, self.root], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        # The file's KEPT include is on line 2, the breaking one on line 3.
        self.assertIn("game/clues.cpp:3: includes <QString>: Qt headers belong to", run.stderr)
        self.assertIn("1 include(s) break the layer rule", run.stderr)


if __name__ == "__main__":
    unittest.main()
