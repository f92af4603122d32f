#!/usr/bin/env bash
# Checks the Windows packages: both installers and archives hold their own build's program with
# its version resource; the x64 installer runs under Wine in a private X server and prefix:
# silent install, the .zbd association, the installed program opened on a saved game through
# that association, silent uninstall leaving nothing behind.
# usage: check_windows.sh <packages folder> <version> <i686 zellbild.exe> <x86_64 zellbild.exe>,
# with ZELLBILD_BOARD_GEOMETRY naming the board_geometry.sh of a build (tests/support/board_cells.sh)
set -euo pipefail
usage="usage: check_windows.sh <packages folder> <version> <i686 zellbild.exe> <x86_64 zellbild.exe>"
packages=$(realpath "${1:?$usage}")
version=${2:?$usage}
declare -A program=([x86]=$(realpath "${3:?$usage}") [x64]=$(realpath "${4:?$usage}"))
here=$(dirname "$(realpath "$0")")
source "$here/saved_games.sh"
source "$here/../support/board_cells.sh"
source "$here/../support/private_xvfb.sh"
in_own_desktop_session "$0" "$@"
source "$here/../support/test_helpers.sh"

work=$(mktemp -d)
xvfb_pid="" program_pid=""
trap end_test_run EXIT
begin_checks windows

# ---- What the files hold.
for arch in x86 x64; do
    installer=$packages/zellbild-$version-setup-$arch.exe
    archive=$packages/zellbild-$version-windows-$arch.zip
    [ "$arch" = x86 ] && kind="PE32 executable (GUI) Intel 80386" || kind="PE32+ executable (GUI) x86-64"
    # file(1) names the Nullsoft stub of the 32-bit installer only; 7-Zip reads both as NSIS.
    description=$(file -b "$installer")
    if [[ "$description" == "$kind"* ]] && 7z l "$installer" 2>/dev/null | grep -qx 'Type = Nsis' &&
        { [ "$arch" = x64 ] || [[ "$description" == *"Nullsoft Installer"* ]]; }; then
        pass "$arch installer is a $kind Nullsoft installer"
    else
        fail "$arch installer is a $kind Nullsoft installer ($description)"
    fi
    mkdir -p "$work/$arch/installer" "$work/$arch/archive"
    7z x -y -o"$work/$arch/installer" "$installer" >/dev/null
    cmp -s "$work/$arch/installer/zellbild.exe" "${program[$arch]}" &&
        pass "$arch installer holds the program of its build" ||
        fail "$arch installer holds the program of its build"
    (cd "$work/$arch/archive" && unzip -q "$archive")
    listing=$(cd "$work/$arch/archive" && find . -type f | sort | tr '\n' ' ')
    folder=./zellbild-$version-windows-$arch
    [ "$listing" = "$folder/LICENSE-runtime.txt $folder/LICENSE.txt $folder/zellbild.exe " ] &&
        cmp -s "$work/$arch/archive/$folder/zellbild.exe" "${program[$arch]}" &&
        pass "$arch archive: the program of its build and its licences in one folder" ||
        fail "$arch archive: the program of its build and its licences in one folder ($listing)"
    # The version resource (type 16), its strings in UTF-16.
    wrestool -x --raw --type=16 "${program[$arch]}" 2>/dev/null | iconv -f UTF-16LE -t UTF-8 2>/dev/null |
        tr -c '[:print:]' '\n' >"$work/$arch/version.txt" || true
    grep -qx "$version" "$work/$arch/version.txt" && grep -qx "ProductVersion" "$work/$arch/version.txt" &&
        pass "$arch program carries its version $version" ||
        fail "$arch program carries its version $version"
done

# ---- The licences in the files, and the installers' languages.
source_tree=$here/../..
for arch in x86 x64; do
    folder=$work/$arch/archive/zellbild-$version-windows-$arch
    cmp -s "$folder/LICENSE.txt" "$source_tree/LICENSE" &&
        cmp -s "$folder/LICENSE-runtime.txt" "$source_tree/packaging/windows/runtime-licences.txt" &&
        cmp -s "$work/$arch/installer/LICENSE.txt" "$source_tree/LICENSE" &&
        cmp -s "$work/$arch/installer/LICENSE-runtime.txt" "$source_tree/packaging/windows/runtime-licences.txt" &&
        pass "$arch archive and installer carry the licence and those of the run-time code linked in" ||
        fail "$arch archive and installer carry the licence and those of the run-time code linked in"
    # What the installer puts into the program's folder: no font or other material besides these.
    installed_files=$(cd "$work/$arch/installer" && find . -type f ! -path './$PLUGINSDIR/*' | sort | tr '\n' ' ')
    [ "$installed_files" = "./LICENSE-runtime.txt ./LICENSE.txt ./uninstall.exe ./zellbild-savegame.ico ./zellbild.exe " ] &&
        pass "$arch installer: program, saved-game icon, licences and uninstaller only" ||
        fail "$arch installer: program, saved-game icon, licences and uninstaller only ($installed_files)"
    # The installer's texts are in its header, which the installer's LZMA stream begins with.
    python3 - "$packages/zellbild-$version-setup-$arch.exe" >"$work/$arch/installer-texts.txt" <<'EOF'
import lzma, struct, sys
data = open(sys.argv[1], "rb").read()
signature = data.find(b"\xef\xbe\xad\xdeNullsoftInst")
header_size = struct.unpack("<I", data[signature + 16:signature + 20])[0]
stream = data[signature + 24:]
properties, dictionary = stream[0], struct.unpack("<I", stream[1:5])[0]
decoder = lzma.LZMADecompressor(lzma.FORMAT_RAW, filters=[{
    "id": lzma.FILTER_LZMA1, "dict_size": dictionary, "lc": properties % 9,
    "lp": properties % 45 // 9, "pb": properties // 45}])
header = decoder.decompress(stream[5:], max_length=header_size + 4)[4:]
print(header.decode("utf-16-le", errors="replace").replace("\0", "\n"))
EOF
    german_texts=("Zellbild-Spielstand" "Zellbild ist freie Software unter der MIT-Lizenz"
        "Lizenzabkommen" "Annehmen" "Abbrechen" "Installation von")
    # Only the 64-bit installer refuses a 32-bit Windows.
    [ "$arch" = x64 ] && german_texts+=("Installationsprogramm braucht ein 64-Bit-Windows")
    missing_texts=()
    for text in "${german_texts[@]}"; do
        grep -q -F "$text" "$work/$arch/installer-texts.txt" || missing_texts+=("$text")
    done
    ((${#missing_texts[@]} == 0)) && pass "$arch installer speaks German: licence page, buttons, file type" ||
        fail "$arch installer speaks German: missing ${missing_texts[*]}"
done

# ---- The x64 installer under Wine.
start_private_xvfb "$work"
use_private_wine_prefix "$work/prefix"
# Wine's menu builder would copy the Start-menu entry, its icon and the file type into the desktop
# of the user who runs the checks, outside the prefix; Windows makes no such copies.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
echo "Preparing the Wine prefix (first start takes a while)..."
wine wineboot -i >"$work/wineboot.log" 2>&1
wineserver -w

drive_c=$WINEPREFIX/drive_c
installed=$drive_c/Program\ Files/Zellbild
shortcut=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Zellbild.lnk
reg_value() {  # reg_value KEY [VALUE]: the data of a value (the default one without VALUE)
    local query
    if [ $# -gt 1 ]; then query=(/v "$2"); else query=(/ve); fi
    wine reg query "$1" "${query[@]}" 2>/dev/null | tr -d '\r' | awk 'NF >= 3 && $2 ~ /^REG_/ {
        sub(/^[ \t]*[^ \t]*[ \t]+REG_[A-Z_]+[ \t]+/, ""); print; exit }'
}
reg_key_exists() { wine reg query "$1" >/dev/null 2>&1; }
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zellbild'

if wine "$packages/zellbild-$version-setup-x64.exe" /S >"$work/install.log" 2>&1 &&
    [ -f "$installed/zellbild.exe" ] && cmp -s "$installed/zellbild.exe" "${program[x64]}" &&
    [ -f "$installed/uninstall.exe" ] && [ -f "$shortcut" ]; then
    pass "silent install: program, uninstaller, Start-menu entry"
else
    fail "silent install: program, uninstaller, Start-menu entry"
fi
[ "$(reg_value 'HKLM\Software\Classes\.zbd')" = Zellbild.SavedGame ] &&
    [ "$(reg_value 'HKLM\Software\Classes\Zellbild.SavedGame\shell\open\command')" = '"C:\Program Files\Zellbild\zellbild.exe" "%1"' ] &&
    [ "$(reg_value 'HKLM\Software\Classes\Zellbild.SavedGame\DefaultIcon')" = 'C:\Program Files\Zellbild\zellbild-savegame.ico' ] &&
    pass "the registry associates .zbd: saved-game icon, open runs the program with the file" ||
    fail "the registry associates .zbd: saved-game icon, open runs the program with the file"
[ "$(reg_value "$uninstall_key" DisplayName)" = Zellbild ] &&
    [ "$(reg_value "$uninstall_key" DisplayVersion)" = "$version" ] &&
    [ "$(reg_value "$uninstall_key" UninstallString)" = '"C:\Program Files\Zellbild\uninstall.exe"' ] &&
    pass "an entry in the installed-programs list with its uninstaller" ||
    fail "an entry in the installed-programs list with its uninstaller"

# A saved game opened as the desktop opens it: through its association.
write_example_game "$work/Spielstand 1.zbd"
wine start /unix "$work/Spielstand 1.zbd" >"$work/start.log" 2>&1 &
window=""
program_window() {
    window=$(xdotool search --onlyvisible --name '^Zellbild$' 2>/dev/null | head -1)
    [ -n "$window" ]
}
cells_now() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo $(board_cells "$X" $((Y + HEIGHT - board_client_height)))
}
cells_are() { [ "$(cells_now)" = "$1" ]; }
example_board=$(echo $(example_cell_colours))
if wait_for 120 program_window && wait_for 60 cells_are "$example_board"; then
    pass "the installed program, opened on a .zbd file, shows that game"
else
    fail "the installed program, opened on a .zbd file, shows that game (cells: $(cells_now 2>/dev/null))"
fi
xdotool key Escape
program_gone() { ! pgrep -f 'Program Files.Zellbild.zellbild.exe' >/dev/null && ! program_window; }
wait_for 60 program_gone || fail "Esc ends the installed program"

# The uninstaller copies itself away and returns at once; the copy removes everything.
wine "C:\\Program Files\\Zellbild\\uninstall.exe" /S >"$work/uninstall.log" 2>&1 || true
removed() { [ ! -e "$installed" ]; }
wait_for 60 removed || true
wineserver -w
leftovers=()
[ -e "$installed" ] && leftovers+=("$installed")
[ -e "$shortcut" ] && leftovers+=("Start-menu entry")
for key in 'HKLM\Software\Classes\.zbd' 'HKLM\Software\Classes\Zellbild.SavedGame' "$uninstall_key"; do
    reg_key_exists "$key" && leftovers+=("$key")
done
((${#leftovers[@]} == 0)) && pass "silent uninstall leaves nothing behind" ||
    fail "silent uninstall leaves nothing behind: ${leftovers[*]}"

# What of the program is left anywhere: files and folders named after it, and registry entries
# that name it or its file type (the whole registry, exported).
traces() {
    find "$drive_c" -iname '*zellbild*' 2>/dev/null
    wine regedit /E "$(winepath -w "$work/registry.reg" 2>/dev/null)" >/dev/null 2>&1 || echo "no registry export"
    wineserver -w
    iconv -f UTF-16LE -t UTF-8 "$work/registry.reg" 2>/dev/null | tr -d '\r' |
        grep -i -E 'zellbild|\.zbd' | grep -v -F "$work" || true
}
left=$(traces)
[ -z "$left" ] && pass "no file, folder or registry entry of the program is left" ||
    fail "no file, folder or registry entry of the program is left: $left"

# The installer's language follows Windows' language, German for any but English; a silent
# install describes the file type in it.
uninstalled() { [ ! -e "$installed" ] && ! reg_key_exists "$uninstall_key"; }
for windows_language in de_DE:Zellbild-Spielstand fr_FR:Zellbild-Spielstand en_US:"Zellbild saved game"; do
    locale=${windows_language%%:*} expected=${windows_language#*:}
    LC_ALL=$locale.UTF-8 wine "$packages/zellbild-$version-setup-x64.exe" /S >>"$work/install.log" 2>&1 || true
    wineserver -w
    type_name=$(reg_value 'HKLM\Software\Classes\Zellbild.SavedGame')
    [ "$type_name" = "$expected" ] && pass "Windows in $locale: the file type is \"$expected\"" ||
        fail "Windows in $locale: the file type is \"$expected\" (\"$type_name\")"
    LC_ALL=$locale.UTF-8 wine "C:\\Program Files\\Zellbild\\uninstall.exe" /S >>"$work/uninstall.log" 2>&1 || true
    wait_for 60 uninstalled || true
    wineserver -w
    left=$(traces)
    [ -z "$left" ] && pass "Windows in $locale: the uninstall leaves nothing" ||
        fail "Windows in $locale: the uninstall leaves nothing: $left"
done

# The installer's first page, the licence, as a German and an English Windows show it; Esc ends
# the installer there without installing anything.
for windows_language in de_DE:"Installation von Zellbild" en_US:"Zellbild Setup"; do
    locale=${windows_language%%:*} title=${windows_language#*:}
    LC_ALL=$locale.UTF-8 wine "$packages/zellbild-$version-setup-x64.exe" >>"$work/install.log" 2>&1 &
    installer_window() { xdotool search --onlyvisible --name "^$title *\$" >/dev/null 2>&1; }
    installer_gone() { ! installer_window; }
    if wait_for 60 installer_window; then
        pass "Windows in $locale: the installer opens as \"$title\""
        # (xdotool warns of Xvfb's focus without a window manager; the key reaches the window.)
        xdotool key --window "$(xdotool search --onlyvisible --name "^$title *\$" | head -1)" Escape \
            2>/dev/null
        wait_for 60 installer_gone && [ ! -e "$installed" ] &&
            pass "Windows in $locale: Esc on the licence page installs nothing" ||
            fail "Windows in $locale: Esc on the licence page installs nothing"
    else
        fail "Windows in $locale: the installer opens as \"$title\""
    fi
    wineserver -w
done

end_checks "Windows package"
