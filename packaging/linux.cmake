# The installed files of the Linux program and the Debian package built from them by CPack.
set(generated ${CMAKE_CURRENT_BINARY_DIR})

# The screenshot's size, read from its PNG header (width and height at byte 16).
file(READ ${PROJECT_SOURCE_DIR}/docs/screenshot.png png_size OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING "${png_size}" 0 8 width_hex)
string(SUBSTRING "${png_size}" 8 8 height_hex)
math(EXPR ZELLBILD_SCREENSHOT_WIDTH "0x${width_hex}")
math(EXPR ZELLBILD_SCREENSHOT_HEIGHT "0x${height_hex}")
set(ZELLBILD_SCREENSHOT_URL "${ZELLBILD_HOMEPAGE}docs/screenshot.png")
execute_process(COMMAND date -u -R -d "${ZELLBILD_RELEASE_DATE} 12:00"
    OUTPUT_VARIABLE ZELLBILD_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)

set(metainfo ${generated}/${ZELLBILD_APPSTREAM_ID}.metainfo.xml)
configure_file(linux/zellbild.metainfo.xml.in ${metainfo} @ONLY)
configure_file(linux/copyright.in ${generated}/copyright @ONLY)
configure_file(linux/changelog.in ${generated}/changelog @ONLY)
configure_file(man/zellbild.6.in ${generated}/man/zellbild.6 @ONLY)
configure_file(man/de/zellbild.6.in ${generated}/man/de/zellbild.6 @ONLY)

# Debian ships manual pages and changelogs compressed with gzip -9, without a time stamp (-n).
set(compressed "")
foreach(file man/zellbild.6 man/de/zellbild.6 changelog)
    add_custom_command(OUTPUT ${generated}/${file}.gz
        COMMAND gzip -9nkf ${generated}/${file}
        DEPENDS ${generated}/${file} VERBATIM)
    list(APPEND compressed ${generated}/${file}.gz)
endforeach()
add_custom_target(zellbild_compressed_docs ALL DEPENDS ${compressed})

# Folders made by the installation: rwxr-xr-x whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Debian keeps games in /usr/games (below the prefix: /usr/local/games for a plain install).
install(TARGETS zellbild RUNTIME DESTINATION games)
install(FILES linux/zellbild.desktop DESTINATION share/applications)
install(FILES ${metainfo} DESTINATION share/metainfo)
install(FILES linux/zellbild-mime.xml DESTINATION share/mime/packages RENAME zellbild.xml)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/apps/zellbild-${size}.png
        DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME zellbild.png)
    install(FILES
        ${PROJECT_SOURCE_DIR}/resources/icons/mimetypes/application-x-zellbild-savegame-${size}.png
        DESTINATION share/icons/hicolor/${size}x${size}/mimetypes
        RENAME application-x-zellbild-savegame.png)
endforeach()
install(FILES ${generated}/man/zellbild.6.gz DESTINATION share/man/man6)
install(FILES ${generated}/man/de/zellbild.6.gz DESTINATION share/man/de/man6)
install(FILES ${generated}/copyright ${generated}/changelog.gz DESTINATION share/doc/zellbild)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zellbild)
set(CPACK_PACKAGE_VENDOR "The Zellbild developers")
set(CPACK_PACKAGE_CONTACT "${ZELLBILD_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZELLBILD_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries come from dpkg-shlibdeps. Qt finds its window-system plugin and the window's
# fonts only at run time: the X11 plugin is in qt6-qpa-plugins, and DejaVu Sans stands in for the
# window's Verdana.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
# Recommended, as the game plays without them: the file dialogs' texts in the session's language
# (English without them; the game's own texts are German always), and the Wayland plugin, without
# which Qt on a Wayland desktop warns and runs through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "paint-by-numbers puzzle game with hidden pictures")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zellbild is a paint-by-numbers game, also known as nonogram,
on a board of 10 x 10 cells. The numbers above every column and beside
every row give the lengths of the runs of filled cells in that line. Fill
cells with the left mouse button, mark the ones you believe empty with the
right one, and uncover the hidden picture against the clock.

Every game hides a new picture: one of 67 built-in motifs or a random one.
Two aids help when you are stuck, at the price of time on the clock, and a
game in progress can be saved and continued later, also by opening the
saved game from the file manager. The game speaks German.")
include(CPack)
