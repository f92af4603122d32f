#!/usr/bin/env python3
"""Tests the build's check of the Asyncify list (platform/ports/web/check_asyncify_list.py) with
stand-in link commands: what each reports decides whether the build goes on; and that the list
the build joined (ZELLBILD_ASYNCIFY_LIST) is the port's names and the program's."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CHECKER = os.path.join(ROOT, "platform", "ports", "web", "check_asyncify_list.py")

# A stand-in for em++: writes the files after -o and its .wasm, reports the lines given in
# STAND_IN_REPORT on its error output, records its arguments and exits with STAND_IN_EXIT.
STAND_IN = r"""
import os, sys
arguments = sys.argv[1:]
output = arguments[arguments.index("-o") + 1]
for path in (output, os.path.splitext(output)[0] + ".wasm"):
    open(path, "w").close()
open(output + ".arguments", "w").write("\n".join(arguments))
sys.stderr.write(os.environ.get("STAND_IN_REPORT", ""))
sys.exit(int(os.environ.get("STAND_IN_EXIT", "0")))
"""

UNMATCHED = (
    "warning: Asyncify onlylist contained a non-matching pattern: "
    "uzellbild::Tfrotor::Gone* (uzellbild::Tfrotor::Gone*)\n"
)


class CheckAsyncifyListTest(unittest.TestCase):
    def run_check(self, report, exit_code):
        folder = tempfile.mkdtemp(prefix="zellbild-asyncify-")
        self.addCleanup(shutil.rmtree, folder)
        stand_in = os.path.join(folder, "em++.py")
        with open(stand_in, "w", encoding="utf-8") as source:
            source.write(STAND_IN)
        output = os.path.join(folder, "check.js")
        environment = dict(os.environ, STAND_IN_REPORT=report, STAND_IN_EXIT=str(exit_code))
        result = subprocess.run(
            [sys.executable, CHECKER, sys.executable, stand_in, "-Oz", "-o", output],
            env=environment,
            capture_output=True,
            text=True,
            check=False,
        )
        with open(output + ".arguments", encoding="utf-8") as recorded:
            arguments = recorded.read().split("\n")
        kept = [os.path.exists(output), os.path.exists(os.path.join(folder, "check.wasm"))]
        return result, arguments, kept

    def test_cases(self):
        cases = [
            # name, what the link reports, its exit code, the check's exit code, outputs kept
            ("every name matches", "", 0, 0, [True, True]),
            ("another warning is no fault", "warning: something else\n", 0, 0, [True, True]),
            ("a name matches nothing", UNMATCHED, 0, 1, [False, False]),
            (
                "two names match nothing",
                UNMATCHED + UNMATCHED.replace("Gone", "Lost"),
                0,
                1,
                [False, False],
            ),
            ("the link itself fails", "error: undefined symbol\n", 3, 3, [True, True]),
        ]
        for name, report, link_exit, expected_exit, expected_kept in cases:
            with self.subTest(name):
                result, arguments, kept = self.run_check(report, link_exit)
                self.assertEqual(result.returncode, expected_exit)
                self.assertEqual(kept, expected_kept)
                # The link runs at -O1, the last level given, so Binaryen sees every function.
                self.assertEqual(arguments[-1], "-O1")
                self.assertIn(report, result.stderr)  # the linker's report is passed on

    def test_the_joined_list_holds_both_parts(self):
        joined = os.environ.get("ZELLBILD_ASYNCIFY_LIST")
        if not joined:
            self.skipTest("ZELLBILD_ASYNCIFY_LIST names no list of a build")
        names = []
        for part in (("platform", "ports", "web"), ("app",)):
            with open(os.path.join(ROOT, *part, "asyncify-only.json"), encoding="utf-8") as source:
                names += json.load(source)
        with open(joined, encoding="utf-8") as source:
            self.assertEqual(json.load(source), names)


if __name__ == "__main__":
    unittest.main()
