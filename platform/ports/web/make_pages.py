#!/usr/bin/env python3
"""Writes the two pages of the program from the page template, the two subset fonts and the
linked program (zellbild.js and zellbild.wasm):

  PAGE_DIR/zellbild.html     one self-contained file: fonts, script and WebAssembly inside
  PAGE_DIR/site/index.html   the same page loading site/zellbild.js and site/zellbild.wasm

usage: make_pages.py TEMPLATE REGULAR.woff BOLD.woff zellbild.js zellbild.wasm PAGE_DIR
"""
import base64
import os
import shutil
import sys


def inline_script(code):
    # A script inside the page ends at the first "</script", whatever quotes surround it.
    return "<script>\n" + code.replace("</script", "<\\/script") + "\n</script>"


def main():
    template, regular, bold, script, wasm, page_dir = sys.argv[1:7]
    with open(template, encoding="utf-8") as source:
        page = source.read()
    for marker, path in (("@FONT_REGULAR@", regular), ("@FONT_BOLD@", bold)):
        with open(path, "rb") as font:
            page = page.replace(marker, base64.b64encode(font.read()).decode("ascii"))
    with open(script, encoding="utf-8") as source:
        code = source.read()
    with open(wasm, "rb") as source:
        binary = base64.b64encode(source.read()).decode("ascii")

    # The WebAssembly travels as a data URL inside the page, so nothing is fetched from the disk
    # (where browsers fetch nothing) or a server; the browser decodes and compiles it while the
    # rest of the page starts, as it does with a .wasm file from a server.
    loader = (
        "(function () {\n"
        "  var Module = window.Module = window.Module || {};\n"
        "  if (typeof WebAssembly !== 'object' || Module.instantiateWasm) return;\n"
        "  var url = 'data:application/wasm;base64," + binary + "';\n"
        "  Module.instantiateWasm = function (imports, receive) {\n"
        "    var started = typeof WebAssembly.instantiateStreaming === 'function'\n"
        "      ? WebAssembly.instantiateStreaming(fetch(url), imports)\n"
        "      : fetch(url).then(function (response) { return response.arrayBuffer(); })\n"
        "          .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });\n"
        "    started.then(function (result) { receive(result.instance, result.module); },\n"
        "      function (error) { if (Module.onAbort) Module.onAbort(String(error)); });\n"
        "    return {};\n"
        "  };\n"
        "})();"
    )
    single = page.replace("@SCRIPT@", inline_script(loader) + "\n" + inline_script(code))
    with open(os.path.join(page_dir, "zellbild.html"), "w", encoding="utf-8") as target:
        target.write(single)

    site = os.path.join(page_dir, "site")
    os.makedirs(site, exist_ok=True)
    with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as target:
        target.write(page.replace("@SCRIPT@", '<script src="zellbild.js"></script>'))
    shutil.copyfile(script, os.path.join(site, "zellbild.js"))
    shutil.copyfile(wasm, os.path.join(site, "zellbild.wasm"))


if __name__ == "__main__":
    main()
