# The Windows installer (NSIS) and the portable archive of the cross-built program: the target
# windows_packages writes zellbild-<version>-setup-<arch>.exe and zellbild-<version>-windows-<arch>.zip.
set(ZELLBILD_PACKAGE_DIR ${PROJECT_BINARY_DIR}/packages CACHE PATH
    "Where windows_packages puts the installer and the archive")
find_program(ZELLBILD_MAKENSIS makensis)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(arch x64)
else()
    set(arch x86)
endif()

set(installer ${ZELLBILD_PACKAGE_DIR}/zellbild-${PROJECT_VERSION}-setup-${arch}.exe)
set(archive_name zellbild-${PROJECT_VERSION}-windows-${arch})
set(archive_folder ${CMAKE_CURRENT_BINARY_DIR}/${archive_name})
if(ZELLBILD_MAKENSIS)
    add_custom_target(windows_packages
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ZELLBILD_PACKAGE_DIR}
        COMMAND ${ZELLBILD_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION}
            -DVERSION4=${ZELLBILD_VERSION_QUAD} -DARCH=${arch} -DPROGRAM=$<TARGET_FILE:zellbild>
            -DSOURCE=${PROJECT_SOURCE_DIR} -DOUTFILE=${installer}
            ${CMAKE_CURRENT_SOURCE_DIR}/windows/zellbild.nsi
        # The archive: one folder with the program, its licence and those of the run-time code
        # linked into it, to run from anywhere.
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${archive_folder}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${archive_folder}
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zellbild> ${archive_folder}/zellbild.exe
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${archive_folder}/LICENSE.txt
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/windows/runtime-licences.txt
            ${archive_folder}/LICENSE-runtime.txt
        COMMAND ${CMAKE_COMMAND} -E tar cf ${ZELLBILD_PACKAGE_DIR}/${archive_name}.zip
            --format=zip --mtime=${ZELLBILD_RELEASE_DATE} ${archive_name}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        DEPENDS zellbild ${CMAKE_CURRENT_SOURCE_DIR}/windows/zellbild.nsi
            ${CMAKE_CURRENT_SOURCE_DIR}/windows/runtime-licences.txt
        VERBATIM)
else()
    add_custom_target(windows_packages
        COMMAND ${CMAKE_COMMAND} -E echo "makensis not found: apt-get install nsis"
        COMMAND ${CMAKE_COMMAND} -E false)
endif()
