#!/usr/bin/env python3
"""Checks the include rule of the layers over a source tree: which folder may include which, and
where toolkit and operating-system headers may appear. Prints one line a breach and exits with 1.

usage: check_layers.py [SOURCE_ROOT]   (the tree this file lies in by default)
"""

import os
import re
import sys
from dataclasses import dataclass

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".inc", ".ipp")
# Build output (at the top, as .gitignore has it) and installed npm packages hold no source of ours;
# neither do hidden folders such as .git.
SKIPPED_TOP_FOLDERS = {"build", "out"}
SKIPPED_FOLDERS = {"node_modules"}

# Our layers, top to bottom, and what each may include of ours. A port (platform/ports/NAME/)
# may include its own folder, the ports' shared folder and headers, the components and the
# run-time library, but no other port. The program and the checking code may include anything.
EVERYTHING = None
ALLOWED = {
    "platform/rtl": {"platform/rtl"},
    "game": {"game", "platform/rtl"},
    "savegame": {"savegame", "game", "platform/rtl"},
    "platform/forms": {"platform/forms", "platform/rtl"},
    "platform/ports": {"platform/ports", "platform/forms", "platform/rtl"},
    "platform/ports/common": {"platform/ports/common", "platform/forms", "platform/rtl"},
    "port": {"platform/ports/common", "platform/ports", "platform/forms", "platform/rtl"},
    "ui": {"ui", "game", "savegame", "platform/forms", "platform/rtl"},
    "app": EVERYTHING,
    "tests": EVERYTHING,
    "bench": EVERYTHING,
    "fuzz": EVERYTHING,
}
PORTS = "platform/ports"

# Header families by the name in the include. Window toolkits and the Windows API belong to the
# ports; POSIX is the other operating-system interface.
FAMILIES = [
    ("Qt", re.compile(r"^(Q[A-Za-z0-9_]*|Qt[A-Za-z0-9]+/.*)$")),
    (
        "Windows",
        re.compile(
            r"^(win[a-z0-9_]*|windowsx|commdlg|commctrl|shellapi|shlobj|shlwapi|shobjidl|objbase|ole2"
            r"|oleauto|oleacc|tchar|io|direct|process|fileapi|handleapi|processthreadsapi|synchapi"
            r"|errhandlingapi|libloaderapi|minwindef|windef|dwmapi|uxtheme|mmsystem|richedit|ws2tcpip"
            r"|wincrypt)\.h$",
            re.IGNORECASE,
        ),
    ),
    ("Emscripten", re.compile(r"^emscripten(\.h|/.*)$")),
    ("X11", re.compile(r"^(X11|xcb)/.*$")),
    ("GTK", re.compile(r"^(gtk|gdk|gdk-pixbuf|glib|gio|gobject)(/.*|\.h)$")),
    (
        "POSIX",
        re.compile(
            r"^((sys|arpa|netinet|net)/.*|(unistd|fcntl|dirent|pthread|poll|termios|dlfcn|pwd|grp"
            r"|spawn|syslog|sched|semaphore|strings|libgen|glob|fnmatch|netdb|utime|wordexp)\.h)$"
        ),
    ),
]
TOOLKITS = {"Qt", "Windows", "Emscripten", "X11", "GTK"}
# Files that may include header families their folder may not.
OS_FILES = {
    # The run-time library's native file calls, one file per OS family.
    "platform/rtl/native_file_posix.cpp": {"POSIX"},
    "platform/rtl/native_file_win32.cpp": {"Windows"},
    # The start-up probe watches the X windows of the program it starts.
    "bench/startup_probe.c": {"X11", "POSIX"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


@dataclass(frozen=True)
class Breach:
    path: str  # relative to the source root, with "/"
    line: int
    include: str  # as written, with its <> or ""
    reason: str

    def __str__(self):
        return f"{self.path}:{self.line}: includes {self.include}: {self.reason}"


def layer_of(path):
    """The layer of a file or folder path ("platform/ports/qt/x.h" is in the port qt), or None."""
    if path.startswith(PORTS + "/"):
        rest = path[len(PORTS) + 1 :]
        if "/" not in rest:
            return "platform/ports", None
        name = rest.split("/", 1)[0]
        if name == "common":
            return "platform/ports/common", None
        return "port", name
    for layer in ALLOWED:
        if layer not in ("port", "platform/ports") and path.startswith(layer + "/"):
            return layer, None
    return None, None


def port_names(root):
    folder = os.path.join(root, *PORTS.split("/"))
    if not os.path.isdir(folder):
        return set()
    return {
        name
        for name in os.listdir(folder)
        if os.path.isdir(os.path.join(folder, name)) and name not in ("common", "headless")
    }


def toolkit_allowed(path, ports):
    """Toolkit headers: in a port, and in the tests and benchmarks of one port."""
    layer, port = layer_of(path)
    if layer == "port" and port != "headless":
        return True
    parts = path.split("/")
    if parts[0] == "tests" and len(parts) > 2 and parts[1] in ports:
        return True
    return (
        parts[0] == "bench"
        and len(parts) == 2
        and any(parts[1].startswith(name + "_") for name in ports)
    )


def os_allowed(path):
    """POSIX headers: in the ports and the checking code; the lower layers use standard C++."""
    layer, _ = layer_of(path)
    return layer in ("port", "tests", "bench", "fuzz")


def resolve(root, including, bracket, name):
    """Our file that an include names (relative to the source root), or None for a system header."""
    candidates = []
    if bracket == '"':
        candidates.append(os.path.join(os.path.dirname(including), name))
    candidates.append(name)
    for candidate in candidates:
        normal = os.path.normpath(candidate).replace(os.sep, "/")
        if normal.startswith("../"):
            continue
        if os.path.isfile(os.path.join(root, normal)):
            return normal
    # Not there (yet): a name that starts in one of our layers is still ours.
    normal = os.path.normpath(name).replace(os.sep, "/")
    return normal if layer_of(normal)[0] else None


def family_of(name):
    for family, pattern in FAMILIES:
        if pattern.match(name):
            return family
    return None


def check_include(root, path, bracket, name, ports):
    """The reason an include breaks the rule, or None."""
    layer, port = layer_of(path)
    target = resolve(root, path, bracket, name)
    if target is not None:
        allowed = ALLOWED[layer]
        if allowed is EVERYTHING:
            return None
        target_layer, target_port = layer_of(target)
        if layer == "port" and target_layer == "port":
            if target_port == port:
                return None
            return f"the port {port} may not include another port ({target_port})"
        if target_layer in allowed:
            return None
        names = ", ".join(sorted(allowed | ({f"{PORTS}/{port}"} if port else set())))
        return f"{layer_name(layer, port)} may include only {names}"
    family = family_of(name)
    if family is None:
        return None  # the standard library, or a library the build links such as GoogleTest
    if family in OS_FILES.get(path, set()):
        return None
    if layer == "platform/rtl" and family in ("POSIX", "Windows"):
        own_file = "native_file_posix.cpp" if family == "POSIX" else "native_file_win32.cpp"
        return (
            f"of the run-time library only platform/rtl/{own_file} may include " f"{family} headers"
        )
    if family in TOOLKITS:
        if toolkit_allowed(path, ports):
            return None
        return (
            f"{family} headers belong to platform/ports/<name>/ and the tests of one port "
            f"(tests/<port>/, bench/<port>_*)"
        )
    if os_allowed(path):
        return None
    return f"{layer_name(layer, port)} uses standard C++ only; {family} headers belong to a port"


def layer_name(layer, port):
    return f"{PORTS}/{port}" if layer == "port" else layer


def sources(root):
    for folder, subfolders, files in os.walk(root):
        skipped = SKIPPED_FOLDERS | (SKIPPED_TOP_FOLDERS if folder == root else set())
        subfolders[:] = sorted(
            name for name in subfolders if not name.startswith(".") and name not in skipped
        )
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def check(root):
    """Every breach of the include rule in the tree under root."""
    ports = port_names(root)
    breaches = []
    for path in sources(root):
        layer, _ = layer_of(path)
        if layer is None:
            breaches.append(
                Breach(
                    path,
                    0,
                    "-",
                    "the file lies in no layer; put it in a layer's "
                    "folder or give its folder a place in ALLOWED here",
                )
            )
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, start=1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                bracket, name = match.groups()
                reason = check_include(root, path, bracket, name, ports)
                if reason:
                    shown = f'"{name}"' if bracket == '"' else f"<{name}>"
                    breaches.append(Breach(path, number, shown, reason))
    return breaches


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    root = os.path.abspath(root)
    breaches = check(root)
    for breach in breaches:
        print(breach, file=sys.stderr)
    if breaches:
        print(f"{len(breaches)} include(s) break the layer rule", file=sys.stderr)
        return 1
    print(f"The layer rule holds for every source file under {root}.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
