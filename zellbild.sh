#!/usr/bin/env bash
# Installs what is missing on Debian, then builds and runs the game, its tests, its Windows
# programs or its packages through the presets of CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
    echo "usage: $0 run | test | windows | package | web" >&2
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

# Qt's own texts (the file dialogs) in the session's language come from qt6-translations-l10n.
build_packages=(build-essential cmake pkg-config qt6-base-dev libgl-dev fonts-dejavu-core
    qt6-translations-l10n)
windows_packages=(cmake g++-mingw-w64-i686 g++-mingw-w64-x86-64 googletest)
# The page: Emscripten with the machine's Node.js, the fonts it ships and the tool that cuts them.
web_packages=(cmake emscripten fonttools python3 fonts-dejavu-core)
# What the packages are made with (dpkg-shlibdeps is in dpkg-dev), and what checks them.
package_tools=(dpkg-dev nsis)
package_checks=(lintian desktop-file-utils appstream shared-mime-info man-db p7zip-full icoutils
    unzip file xvfb xauth xdotool imagemagick wine wine64)

# npm from Debian only where no Node.js brings its own: a Node.js from elsewhere ships npm inside
# its nodejs package, and Debian's npm conflicts with that package.
need_npm() {
    command -v npm >/dev/null 2>&1 || need_packages nodejs npm
}

# Builds the Debian package and the Windows installers and archives into build/packages/.
make_packages() {
    # Installed files get the usual permissions whatever the caller's umask.
    umask 022
    rm -rf build/packages build/package/deb
    mkdir -p build/packages
    cmake --workflow --preset package
    mv build/package/deb/zellbild_*_amd64.deb build/packages/
    for preset in win32-i686 win32-x86_64; do
        cmake --preset "$preset" -DZELLBILD_PACKAGE_DIR="$PWD/build/packages"
        cmake --build --preset "$preset" --target windows_packages
    done
}

case "${1:-}" in
run)
    need_packages "${build_packages[@]}"
    cmake --workflow --preset release
    exec build/release/app/zellbild
    ;;
test)
    need_packages "${build_packages[@]}" "${windows_packages[@]}" python3 clang-format black flake8 \
        libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev \
        xvfb xauth xdotool x11-utils imagemagick binutils-mingw-w64-i686 wine wine64 icoutils \
        openbox weston qt6-wayland at-spi2-core dbus python3-pyatspi \
        "${web_packages[@]}" chromium firefox-esr
    need_npm
    # The sanitizer build with every test (the Qt window's also on X11 with openbox and on
    # Wayland under weston, and its accessibility tree read over AT-SPI as a screen reader
    # does), the layer rule and the format check; the saved-game
    # reader under libFuzzer for about a minute; both Windows programs checked, the x86_64 one
    # and its test programs run under Wine; the page built and played in headless Chromium and
    # Firefox against the test build's reference program.
    for preset in test fuzz win32-i686 win32-x86_64 web; do
        cmake --workflow --preset "$preset"
    done
    # The packages: the Debian package checked with Debian's tools and its program run from it;
    # the installers and archives checked, the x64 installer run under Wine.
    need_packages "${package_tools[@]}" "${package_checks[@]}"
    make_packages
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/CMakeCache.txt)
    # Where the checks find the board on the screen: the package build's numbers of it.
    export ZELLBILD_BOARD_GEOMETRY=$PWD/build/package/board_geometry.sh
    tests/package/check_deb.sh "build/packages/zellbild_${version}_amd64.deb"
    tests/package/check_windows.sh build/packages "$version" \
        build/win32-i686/app/zellbild.exe build/win32-x86_64/app/zellbild.exe
    ;;
windows)
    need_packages "${windows_packages[@]}"
    for preset in win32-i686 win32-x86_64; do
        cmake --preset "$preset"
        cmake --build --preset "$preset"
    done
    ;;
web)
    need_packages "${web_packages[@]}"
    need_npm
    cmake --preset web
    cmake --build --preset web
    echo "Open build/web/zellbild.html in a browser, or serve build/web/site/."
    ;;
package)
    need_packages "${build_packages[@]}" "${windows_packages[@]}" "${package_tools[@]}"
    make_packages
    ls -l build/packages
    ;;
*) usage ;;
esac
