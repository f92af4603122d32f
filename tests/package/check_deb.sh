#!/usr/bin/env bash
# Checks the Debian package: lintian, the installed desktop entry, metainfo, MIME type, icons and
# manual pages, and the program unpacked from it: --version, a saved game given as its argument,
# and a broken one. usage: check_deb.sh <zellbild_VERSION_amd64.deb>, with ZELLBILD_BOARD_GEOMETRY
# naming the board_geometry.sh of a build (tests/support/board_cells.sh)
set -euo pipefail
deb=$(realpath "${1:?usage: check_deb.sh <zellbild_VERSION_amd64.deb>}")
here=$(dirname "$(realpath "$0")")
source "$here/saved_games.sh"
source "$here/../support/board_cells.sh"
source "$here/../support/private_xvfb.sh"
in_own_desktop_session "$0" "$@"
source "$here/../support/test_helpers.sh"

work=$(mktemp -d)
xvfb_pid="" program_pid=""
trap end_test_run EXIT
begin_checks deb

version=$(dpkg-deb -f "$deb" Version)
root=$work/root
dpkg-deb -x "$deb" "$root"

# ---- The package as Debian's tools see it. Lintian's info and pedantic notes are advice; an
# error or a warning fails.
if lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1; then
    pass "lintian: no error, no warning"
else
    cat "$work/lintian" >&2
    fail "lintian: no error, no warning"
fi
[ "$(basename "$deb")" = "zellbild_${version}_amd64.deb" ] && pass "file name zellbild_${version}_amd64.deb" ||
    fail "file name zellbild_${version}_amd64.deb"
[ "$(dpkg-deb -f "$deb" Section)" = games ] && pass "section games" || fail "section games"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 qt6-qpa-plugins; do
    [[ ", $depends" == *", $library "* || ", $depends," == *", $library,"* ]] ||
        fail "depends on $library (Depends: $depends)"
done
pass "dependencies from the program's libraries and its Qt plugin"
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in qt6-translations-l10n qt6-wayland; do
    [[ ", $recommends," == *", $package,"* ]] && pass "recommends $package" ||
        fail "recommends $package (Recommends: $recommends)"
done

# ---- The file list.
expected=(
    usr/games/zellbild
    usr/share/applications/zellbild.desktop
    usr/share/mime/packages/zellbild.xml
    usr/share/man/man6/zellbild.6.gz
    usr/share/man/de/man6/zellbild.6.gz
    usr/share/doc/zellbild/copyright
    usr/share/doc/zellbild/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=(usr/share/icons/hicolor/${size}x${size}/apps/zellbild.png
        usr/share/icons/hicolor/${size}x${size}/mimetypes/application-x-zellbild-savegame.png)
done
missing=0
for path in "${expected[@]}"; do
    [ -f "$root/$path" ] || { echo "  missing: /$path" >&2; missing=1; }
done
metainfo=$(find "$root/usr/share/metainfo" -name '*.metainfo.xml' 2>/dev/null | head -1)
[ -n "$metainfo" ] || { echo "  missing: /usr/share/metainfo/*.metainfo.xml" >&2; missing=1; }
((missing == 0)) && pass "the package holds program, desktop entry, metainfo, MIME type, icons, manual pages" ||
    fail "the package holds program, desktop entry, metainfo, MIME type, icons, manual pages"

# Each icon is as large as its folder says.
wrong_sizes=$(find "$root/usr/share/icons/hicolor" -name '*.png' | while read -r icon; do
    folder=$(basename "$(dirname "$(dirname "$icon")")")
    [ "$(identify -format '%wx%h' "$icon")" = "$folder" ] || echo "$icon"
done)
[ -z "$wrong_sizes" ] && pass "icon sizes match their folders" || fail "icon sizes match their folders: $wrong_sizes"

# No third-party material: no font (the page's cut-down fonts are not in the package), and so the
# copyright file's one paragraph covers every file.
fonts=$(find "$root" -type f \( -iname '*.ttf' -o -iname '*.otf' -o -iname '*.woff*' -o -iname '*.html' \))
[ -z "$fonts" ] && [ "$(grep -c '^Files:' "$root/usr/share/doc/zellbild/copyright")" -eq 1 ] &&
    grep -qx 'Files: \*' "$root/usr/share/doc/zellbild/copyright" &&
    pass "no font or page of its own: the copyright file's one paragraph covers every file" ||
    fail "no font or page of its own: the copyright file's one paragraph covers every file ($fonts)"

# The homepage and the AppStream id, each one setting of the build, agree wherever they appear.
homepage=$(dpkg-deb -f "$deb" Homepage)
appstream_id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
[ -n "$homepage" ] && [ "$(basename "$metainfo")" = "$appstream_id.metainfo.xml" ] &&
    grep -qF "<url type=\"homepage\">$homepage</url>" "$metainfo" &&
    grep -qxF "Source: $homepage" "$root/usr/share/doc/zellbild/copyright" &&
    pass "homepage $homepage and AppStream id $appstream_id agree in control file, metainfo and copyright" ||
    fail "homepage $homepage and AppStream id $appstream_id agree in control file, metainfo and copyright"

# ---- The desktop entry, the metainfo and the MIME type, validated where they are installed.
check "desktop-file-validate" desktop-file-validate "$root/usr/share/applications/zellbild.desktop"
# Keywords name the kind of puzzle, never another company's name for it.
trademarks=$(grep -i -o -E 'picross|pic-a-pix|griddler' "$root/usr/share/applications/zellbild.desktop" "$metainfo" || true)
[ -z "$trademarks" ] && pass "desktop entry and metainfo name no other company's trademark" ||
    fail "desktop entry and metainfo name no other company's trademark: $trademarks"
grep -qx 'Exec=zellbild %f' "$root/usr/share/applications/zellbild.desktop" &&
    grep -qx 'MimeType=application/x-zellbild-savegame;' "$root/usr/share/applications/zellbild.desktop" &&
    pass "desktop entry opens saved games" || fail "desktop entry opens saved games"
check "appstreamcli validate --no-net" appstreamcli validate --no-net --pedantic "$metainfo"
grep -q "<release version=\"$version\"" "$metainfo" && pass "metainfo release $version" ||
    fail "metainfo release $version"
# The shared MIME database compiled from the package's file alone: *.zbd is the saved game.
mkdir -p "$work/mime/packages"
cp "$root/usr/share/mime/packages/zellbild.xml" "$work/mime/packages/"
# (update-mime-database notes that the folder is not one the desktop searches; that is meant.)
if update-mime-database "$work/mime" >"$work/mime.log" 2>&1 &&
    grep -q '^50:application/x-zellbild-savegame:\*\.zbd$' "$work/mime/globs2" &&
    grep -q 'xml:lang="de"' "$work/mime/application/x-zellbild-savegame.xml"; then
    pass "MIME type: *.zbd, English and German comment"
else
    cat "$work/mime.log" >&2
    fail "MIME type: *.zbd, English and German comment"
fi

# ---- The manual pages render without a warning.
for page in usr/share/man/man6/zellbild.6.gz usr/share/man/de/man6/zellbild.6.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] && pass "manual page /$page renders without warnings" ||
        fail "manual page /$page renders without warnings: $warnings"
done

# ---- The unpacked program.
program=$root/usr/games/zellbild
[ "$("$program" --version)" = "zellbild $version" ] && pass "--version prints zellbild $version" ||
    fail "--version prints zellbild $version (got: $("$program" --version 2>&1))"
set +e
"$program" --no-such-option >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" -eq 2 ] && [ ! -s "$work/out" ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
    pass "an unknown option: one line on standard error, status 2" ||
    fail "an unknown option: one line on standard error, status 2 (status $status)"

# Qt's own options are the program's to refuse: none reaches the toolkit, and no window opens
# (there is no display yet, so a toolkit that took them would fail differently).
for option in "-reverse" "-style=windows" "-platform offscreen"; do
    set +e
    # shellcheck disable=SC2086 # the option and its value are two words
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" $option >"$work/out" 2>"$work/err"
    status=$?
    set -e
    [ "$status" -eq 2 ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
        pass "Qt's option $option is refused: status 2" ||
        fail "Qt's option $option is refused: status 2 (status $status: $(head -c 200 "$work/err"))"
done

start_private_xvfb "$work"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The program's windows named "Zellbild", biggest first: the main window, then any box.
zellbild_windows() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Zellbild$' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        echo "$((WIDTH * HEIGHT)) $id"
    done | sort -rn | awk '{ print $2 }'
}
main_window=""
main_window_shown() {
    kill -0 "$program_pid" 2>/dev/null || return 2
    main_window=$(zellbild_windows | head -1)
    [ -n "$main_window" ]
}
# The cells of the main window; the menu bar sits above the client area.
cells_now() {
    eval "$(xdotool getwindowgeometry --shell "$main_window")"
    echo $(board_cells "$X" $((Y + HEIGHT - board_client_height)))
}
cells_are() { [ "$(cells_now)" = "$1" ]; }
empty_board=$(echo $(printf 'FFFFFF %.0s' $(seq 100)))
example_board=$(echo $(example_cell_colours))

run_with() {  # run_with SAVED-GAME: starts the program on it
    "$program" "$1" >"$work/program.log" 2>&1 &
    program_pid=$!
    wait_for 60 main_window_shown
}
end_program() {  # Esc ends the program; it must end by itself with status 0
    # Without a window manager the key goes to the window that has the focus: the program's own.
    xdotool key Escape
    local status=0
    program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
    if wait_for 60 program_ended; then wait "$program_pid" || status=$?; else status=timeout; fi
    program_pid=""
    [ "$status" = 0 ]
}

write_example_game "$work/Spielstand 1.zbd"
if run_with "$work/Spielstand 1.zbd" && wait_for 60 cells_are "$example_board"; then
    pass "started with a saved game, the window shows that game"
else
    fail "started with a saved game, the window shows that game (cells: $(cells_now 2>/dev/null))"
fi
[ "$(zellbild_windows | wc -l)" -eq 1 ] && pass "no box over the loaded game" || fail "no box over the loaded game"
check "Esc ends the program with status 0" end_program

write_broken_game "$work/kaputt.zbd"
box_shown() { [ "$(zellbild_windows | wc -l)" -eq 2 ]; }
box_gone() { [ "$(zellbild_windows | wc -l)" -eq 1 ]; }
if run_with "$work/kaputt.zbd" && wait_for 60 box_shown; then
    box=$(zellbild_windows | tail -1)
    eval "$(xdotool getwindowgeometry --shell "$box")"
    ((WIDTH < board_client_width && HEIGHT < board_client_height)) &&
        pass "started with a broken saved game, an error box opens over the window" ||
        fail "started with a broken saved game, an error box opens over the window (${WIDTH}x$HEIGHT)"
    xdotool key Return
    if wait_for 60 box_gone && wait_for 10 cells_are "$empty_board"; then
        pass "after the box the new game goes on"
    else
        fail "after the box the new game goes on (cells: $(cells_now 2>/dev/null))"
    fi
    check "Esc ends the program with status 0" end_program
else
    fail "started with a broken saved game, an error box opens over the window"
fi

end_checks package
