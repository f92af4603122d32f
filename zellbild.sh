#!/usr/bin/env bash
# Installs what is missing on Debian, then builds and runs the game, its tests or its Windows programs.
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

jobs=$(nproc 2>/dev/null || echo 2)
build_packages=(build-essential cmake pkg-config qt6-base-dev libgl-dev fonts-dejavu-core)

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
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZELLBILD_TESTS=OFF
    cmake --build build/release -j "$jobs"
    exec build/release/platform/ports/qt/zellbild
    ;;
test)
    need_packages "${build_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev clang \
        libclang-rt-14-dev xvfb xauth xdotool x11-utils imagemagick \
        g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 wine wine64 icoutils
    check_toolkit_headers
    cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DZELLBILD_SANITIZE=ON -DZELLBILD_BENCH=ON
    cmake --build build/test -j "$jobs"
    (cd build/test && ctest --output-on-failure -j "$jobs")

    # ---- The saved-game reader under libFuzzer for about a minute.
    fuzz/run.sh

    # ---- Windows: build both programs, check the .exe files, run the x86_64 one under Wine.
    ./zellbild.sh windows
    for arch in i686 x86_64; do
        tests/win32/check_exe.sh "build/win32-$arch/platform/ports/win32/zellbild.exe" "$arch"
    done
    tests/win32/run_under_wine.sh build/win32-x86_64/platform/ports/win32
    ;;
windows)
    need_packages cmake g++-mingw-w64-i686 g++-mingw-w64-x86-64
    for arch in i686 x86_64; do
        cmake -S . -B "build/win32-$arch" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$arch.cmake"
        cmake --build "build/win32-$arch" -j "$jobs"
    done
    ;;
*) usage ;;
esac
