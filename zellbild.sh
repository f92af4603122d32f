#!/usr/bin/env bash
# Installs what is missing on Debian, then builds and runs the game, its tests or its Windows
# programs through the presets of CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
    echo "usage: $0 run | test | windows" >&2
    exit 2
}

# apt-get installs only the packages that dpkg does not list as installed.
need_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
            missing+=("$package")
    done
    if ((${#missing[@]})); then
        local sudo=""
        [ "$(id -u)" = 0 ] || sudo=sudo
        echo "Installing: ${missing[*]}"
        $sudo apt-get update -q
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
}

# Builds and test runs use every processor unless the caller says otherwise.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$CMAKE_BUILD_PARALLEL_LEVEL}

build_packages=(build-essential cmake pkg-config qt6-base-dev libgl-dev fonts-dejavu-core)
windows_packages=(cmake g++-mingw-w64-i686 g++-mingw-w64-x86-64)

# No file outside platform/ports/ may include a toolkit header.
check_toolkit_headers() {
    local hits
    hits=$(grep -rnE '#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]+|Qt[A-Za-z]+/[^>"]*|windows\.h|winuser\.h|wingdi\.h|commdlg\.h|X11/[^>"]*|gtk/[^>"]*)[>"]' \
        --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.cc' \
        app game ui savegame platform/rtl platform/forms tests bench fuzz 2>/dev/null |
        grep -v '^tests/qt/' | grep -v '^tests/win32/' | grep -v '^bench/qt_' || true)
    if [ -n "$hits" ]; then
        echo "Toolkit headers outside platform/ports/:" >&2
        echo "$hits" >&2
        return 1
    fi
    echo "Toolkit header check passed."
}

case "${1:-}" in
run)
    need_packages "${build_packages[@]}"
    cmake --workflow --preset release
    exec build/release/app/zellbild
    ;;
test)
    need_packages "${build_packages[@]}" "${windows_packages[@]}" python3 clang-format \
        libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev \
        xvfb xauth xdotool x11-utils imagemagick binutils-mingw-w64-i686 wine wine64 icoutils
    check_toolkit_headers
    # The sanitizer build with every test; the saved-game reader under libFuzzer for about a
    # minute; both Windows programs checked, the x86_64 one and its test programs run under Wine.
    for preset in test fuzz win32-i686 win32-x86_64; do
        cmake --workflow --preset "$preset"
    done
    ;;
windows)
    need_packages "${windows_packages[@]}"
    for preset in win32-i686 win32-x86_64; do
        cmake --preset "$preset"
        cmake --build --preset "$preset"
    done
    ;;
*) usage ;;
esac
