#!/usr/bin/env bash
# Checks a built zellbild.exe without running it: PE type, GUI subsystem, no run-time DLLs, icon, manifest.
# usage: check_exe.sh <zellbild.exe> <i686|x86_64> <version as four numbers, 1.0.0.0>
set -euo pipefail

usage="usage: check_exe.sh <zellbild.exe> <i686|x86_64> <version as four numbers>"
exe=${1:?$usage}
arch=${2:?$usage}
version=${3:?$usage}
case "$arch" in
i686) format=pei-i386 machine=i386 machine_code=014c magic="(PE32)" processor=x86 ;;
x86_64) format=pei-x86-64 machine=i386:x86-64 machine_code=8664 magic="(PE32+)" processor=amd64 ;;
*) echo "unknown architecture $arch" >&2; exit 2 ;;
esac

source "$(dirname "$0")/../support/test_helpers.sh"
work=$(mktemp -d)
trap end_test_run EXIT
begin_checks "$arch"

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
check "manifest identity Zellbild of type win32, version $version, processor $processor" \
    grep -q -E "<assemblyIdentity type=\"win32\" name=\"Zellbild\" version=\"${version//./\\.}\" processorArchitecture=\"$processor\"/>" \
    "$work/manifest.xml"
check "manifest is well-formed XML" python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' \
    "$work/manifest.xml"
check "manifest description names the program" manifest_has "<description>Zellbild, ein Zahlenbild-Rätsel</description>"
# Windows 7, 8, 8.1 and 10/11, each by its Id.
for os_id in 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
    1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
    check "manifest names supported Windows {$os_id}" manifest_has "<supportedOS Id=\"{$os_id}\"/>"
done
check "manifest asks for no elevation" manifest_has '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>'
check "manifest: aware of each monitor's DPI, version 2 first" \
    manifest_has '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>'
check "manifest: per-monitor DPI awareness for Windows before 10 1607" \
    manifest_has '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>'
check "manifest leaves GDI scaling off" test "$(grep -c '<gdiScaling' "$work/manifest.xml")" -eq 0
check "manifest carries no boilerplate of another program" test "$(grep -c -i 'Windows Shell\|5\.1\.0\.0' "$work/manifest.xml")" -eq 0

echo "$arch: $(stat -c %s "$exe") bytes"
end_checks "$exe"
