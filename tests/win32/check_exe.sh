#!/usr/bin/env bash
# Checks a built zellbild.exe without running it: PE type, GUI subsystem, no run-time DLLs, icon, manifest.
# usage: check_exe.sh <zellbild.exe> <i686|x86_64>
set -euo pipefail

exe=${1:?usage: check_exe.sh <zellbild.exe> <i686|x86_64>}
arch=${2:?usage: check_exe.sh <zellbild.exe> <i686|x86_64>}
case "$arch" in
i686) format=pei-i386 machine=i386 machine_code=014c magic="(PE32)" processor=x86 ;;
x86_64) format=pei-x86-64 machine=i386:x86-64 machine_code=8664 magic="(PE32+)" processor=amd64 ;;
*) echo "unknown architecture $arch" >&2; exit 2 ;;
esac

failures=0
pass() { echo "ok   $arch: $1"; }
fail() { echo "FAIL $arch: $1" >&2; failures=$((failures + 1)); }
check() {
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

objdump=$arch-w64-mingw32-objdump
"$objdump" -f "$exe" >"$work/header"
"$objdump" -p "$exe" >"$work/private"

check "file format $format" grep -q "file format $format" "$work/header"
check "architecture $machine" grep -q "architecture: $machine," "$work/header"
check "optional header magic $magic" grep -q "^Magic.*$magic" "$work/private"
check "Windows GUI subsystem" grep -q "^Subsystem.*(Windows GUI)" "$work/private"
# The COFF header's machine field, read from the file itself: 014c is the Intel 80386.
pe_offset=$(od -An -t u4 -j 60 -N 4 "$exe" | tr -d ' ')
machine_field=$(od -An -t x2 -j $((pe_offset + 4)) -N 2 "$exe" | tr -d ' ')
check "COFF machine $machine_code" test "$machine_field" = "$machine_code"
if [ "$arch" = i686 ]; then
    check "32-bit words" grep -q "32 bit words" "$work/private"
fi

# Only DLLs that every Windows has; a mingw run-time DLL would make the program need more than
# the bare system.
grep "DLL Name:" "$work/private" | awk '{print tolower($3)}' | sort -u >"$work/dlls"
unexpected=$(grep -v -x -E 'kernel32\.dll|user32\.dll|gdi32\.dll|comdlg32\.dll|comctl32\.dll|ole32\.dll|oleacc\.dll|oleaut32\.dll|msvcrt\.dll|advapi32\.dll|shell32\.dll|api-ms-win-.*\.dll' "$work/dlls" || true)
check "needs only system DLLs ($(tr '\n' ' ' <"$work/dlls"))" test -z "$unexpected"

# The icon: group MAINICON with one 64 x 64 image of 256 colours (8 bits a pixel, with its mask).
wrestool -l "$exe" >"$work/resources"
check "icon group MAINICON present" grep -q -- "--type=14 --name='MAINICON'" "$work/resources"
wrestool -x --type=14 --name=MAINICON "$exe" >"$work/icon.ico"
icotool -l "$work/icon.ico" >"$work/icon.list"
check "exactly one icon image" test "$(grep -c -- '--icon' "$work/icon.list")" -eq 1
check "icon is 64 x 64, 8 bits a pixel, 256 colours ($(head -1 "$work/icon.list"))" \
    grep -q -- "--width=64 --height=64 --bit-depth=8 --palette-size=256" "$work/icon.list"

# The manifest: resource type 24, number 1.
check "manifest resource type 24 number 1 present" grep -q -- "--type=24 --name=1 " "$work/resources"
wrestool -x --raw --type=24 --name=1 "$exe" >"$work/manifest.xml"
manifest_has() { grep -q -- "$1" "$work/manifest.xml"; }
check "manifest depends on the common controls 6.0.0.0 for $processor" \
    grep -q -E "name=\"Microsoft\.Windows\.Common-Controls\" version=\"6\.0\.0\.0\" processorArchitecture=\"$processor\" publicKeyToken=\"6595b64144ccf1df\" language=\"\*\"" \
    "$work/manifest.xml"
check "manifest identity of type win32, version 5.1.0.0, processor $processor" \
    grep -q -E "<assemblyIdentity type=\"win32\" name=\"[^\"]+\" version=\"5\.1\.0\.0\" processorArchitecture=\"$processor\"/>" \
    "$work/manifest.xml"
check "manifest description Windows Shell" manifest_has "<description>Windows Shell</description>"

echo "$arch: $(stat -c %s "$exe") bytes"
if ((failures)); then
    echo "$failures check(s) failed for $exe" >&2
    exit 1
fi
