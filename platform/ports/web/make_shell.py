#!/usr/bin/env python3
"""Writes the page's shell: the template with the two subset fonts embedded as base64 data."""
import base64
import sys


def main():
    template, regular, bold, output = sys.argv[1:5]
    with open(template, encoding="utf-8") as source:
        text = source.read()
    for marker, path in (("@FONT_REGULAR@", regular), ("@FONT_BOLD@", bold)):
        with open(path, "rb") as font:
            text = text.replace(marker, base64.b64encode(font.read()).decode("ascii"))
    with open(output, "w", encoding="utf-8") as target:
        target.write(text)


if __name__ == "__main__":
    main()
