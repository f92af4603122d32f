#!/usr/bin/env python3
"""Checks the Asyncify list (the port's and the program's asyncify-only.json, joined by the build)
against the program as it is linked: the linker launcher of the check program, it runs the link
command it is given at -O1 and fails when Binaryen reports a name of the list that matches no
function of the program.

Why -O1: at -Oz Binaryen's inliner has merged small functions into their callers before Asyncify
reads the list, so a name that is right can match nothing there; at -O1 every function the
linker kept still has its own name. A name that matches nothing is a handler renamed or moved
out of the list's reach: left alone, the page would fail the first time the program waits below
it (the reveal's wait, a modal box) instead of the build failing now.

usage: check_asyncify_list.py LINK_COMMAND...
"""
import os
import subprocess
import sys

NOT_MATCHING = "Asyncify onlylist contained a non-matching pattern"


def output_of(command):
    """The file the link writes (after -o), or None."""
    for index, argument in enumerate(command[:-1]):
        if argument == "-o":
            return command[index + 1]
    return None


def main():
    command = sys.argv[1:]
    if not command:
        sys.exit(__doc__.strip())
    # The last optimisation level given is the one emcc uses.
    result = subprocess.run(command + ["-O1"], stderr=subprocess.PIPE, text=True, check=False)
    sys.stderr.write(result.stderr)
    if result.returncode != 0:
        return result.returncode
    unmatched = [line for line in result.stderr.splitlines() if NOT_MATCHING in line]
    if not unmatched:
        return 0
    # No output stays behind, so the next build checks again.
    output = output_of(command)
    if output:
        stem = os.path.splitext(output)[0]
        for path in (output, stem + ".wasm"):
            if os.path.exists(path):
                os.remove(path)
    sys.stderr.write(
        "check_asyncify_list.py: the Asyncify list names functions the program does not have "
        f"({len(unmatched)} above); rename them in asyncify-only.json (the port's or the "
        "program's) as they are named in the code\n"
    )
    return 1


if __name__ == "__main__":
    sys.exit(main())
