#!/usr/bin/env python3
"""Writes the two pages of the program from the page template, the two subset fonts and the
linked program (zellbild.js and zellbild.wasm):

  PAGE_DIR/zellbild.html     one self-contained file: fonts, script and WebAssembly inside
  PAGE_DIR/site/index.html   the same page loading site/zellbild.js and site/zellbild.wasm

The fonts' licence notice goes into both pages as a comment and beside them as
site/LICENSE-fonts.txt.

usage: make_pages.py TEMPLATE REGULAR.woff BOLD.woff zellbild.js zellbild.wasm PAGE_DIR FONT_LICENCE
"""
import base64
import os
import shutil
import sys


def inline_script(code):
    # A script inside the page ends at the first "</script", whatever quotes surround it.
    return "<script>\n" + code.replace("</script", "<\\/script") + "\n</script>"


def ascii_script(code):
    # The pages are kept to ASCII: the browser then holds a page and its scripts as one-byte text,
    # where a single other character anywhere has it decode, scan and parse all of the 585 KB as
    # two-byte text, several times slower. In a script any character may be written as a \u
    # escape, in strings, comments and names alike.
    escaped = []
    for character in code:
        if ord(character) < 0x80:
            escaped.append(character)
        else:
            units = character.encode("utf-16-be")
            escaped.extend("\\u" + units[i:i + 2].hex() for i in range(0, len(units), 2))
    return "".join(escaped)


def main():
    template, regular, bold, script, wasm, page_dir, font_licence = sys.argv[1:8]
    with open(template, encoding="utf-8") as source:
        page = source.read()
    with open(font_licence, encoding="utf-8") as source:
        notice = source.read()
    if "--" in notice:
        sys.exit(f"{font_licence}: a comment of the page cannot hold two hyphens in a row")
    page = page.replace("@FONT_LICENCE@", "\n" + notice)
    for marker, path in (("@FONT_REGULAR@", regular), ("@FONT_BOLD@", bold)):
        with open(path, "rb") as font:
            page = page.replace(marker, base64.b64encode(font.read()).decode("ascii"))
    if not page.isascii():
        sys.exit(f"{template}: write characters beyond ASCII as entities or escapes")
    with open(script, encoding="utf-8") as source:
        code = ascii_script(source.read())
    with open(wasm, "rb") as source:
        binary = base64.b64encode(source.read()).decode("ascii")

    # The WebAssembly travels inside the page as base64 in a block that is not run, so nothing is
    # fetched from the disk (where browsers fetch nothing) or a server. The script after it
    # decodes it and starts compiling it at once, on the browser's compiler threads, while the
    # page decodes its fonts, parses and starts the program's script; the runtime instantiates
    # the compiled module.
    # (A data: URL given to fetch cost more: the whole URL is copied and parsed as a URL several
    # times, and the compile started only once the runtime had started.)
    embedded = '<script type="application/octet-stream" id="zb-wasm">' + binary + "</script>"
    loader = (
        "(function () {\n"
        "  var Module = window.Module = window.Module || {};\n"
        "  if (typeof WebAssembly !== 'object' || Module.instantiateWasm) return;\n"
        "  var block = document.getElementById('zb-wasm');\n"
        "  var text = block.textContent;\n"
        "  block.remove();\n"
        "  var compiled = new Promise(function (resolve) {\n"
        "    var bytes;\n"
        "    if (typeof Uint8Array.fromBase64 === 'function') {\n"
        "      bytes = Uint8Array.fromBase64(text);\n"
        "    } else {\n"
        "      var binary = atob(text);\n"
        "      bytes = new Uint8Array(binary.length);\n"
        "      for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);\n"
        "    }\n"
        "    resolve(WebAssembly.compile(bytes));\n"
        "  });\n"
        "  compiled.catch(function () {});  // told to onAbort once the runtime asks for it\n"
        "  if (window.zellbildLoadFonts) window.zellbildLoadFonts();\n"
        "  Module.instantiateWasm = function (imports, receive) {\n"
        "    compiled.then(function (module) {\n"
        "      return WebAssembly.instantiate(module, imports).then(function (instance) {\n"
        "        receive(instance, module);\n"
        "      });\n"
        "    }).catch(function (error) { if (Module.onAbort) Module.onAbort(String(error)); });\n"
        "    return {};\n"
        "  };\n"
        "})();"
    )
    single = page.replace(
        "@SCRIPT@", embedded + "\n" + inline_script(loader) + "\n" + inline_script(code))
    with open(os.path.join(page_dir, "zellbild.html"), "w", encoding="ascii") as target:
        target.write(single)

    site = os.path.join(page_dir, "site")
    os.makedirs(site, exist_ok=True)
    with open(os.path.join(site, "index.html"), "w", encoding="ascii") as target:
        target.write(page.replace("@SCRIPT@", '<script src="zellbild.js"></script>'))
    with open(os.path.join(site, "zellbild.js"), "w", encoding="ascii") as target:
        target.write(code)
    shutil.copyfile(wasm, os.path.join(site, "zellbild.wasm"))
    shutil.copyfile(font_licence, os.path.join(site, "LICENSE-fonts.txt"))


if __name__ == "__main__":
    main()
