# Cross-builds the Windows program with Debian's mingw-w64 tools for ZELLBILD_MINGW_ARCH (i686 or
# x86_64), which the preset sets.
set(CMAKE_SYSTEM_NAME Windows)
if(NOT ZELLBILD_MINGW_ARCH MATCHES "^(i686|x86_64)$")
    message(FATAL_ERROR "ZELLBILD_MINGW_ARCH must be i686 or x86_64, not '${ZELLBILD_MINGW_ARCH}'")
endif()
set(CMAKE_SYSTEM_PROCESSOR ${ZELLBILD_MINGW_ARCH})
# The compiler checks run in projects of their own, which see the architecture only through this.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZELLBILD_MINGW_ARCH)

# The POSIX thread model: its standard library has std::mutex and std::condition_variable, which
# GoogleTest (the Windows test programs) needs; the win32 model's has neither. The programs link
# the run-time statically, so they still need nothing but Windows.
set(CMAKE_C_COMPILER ${ZELLBILD_MINGW_ARCH}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZELLBILD_MINGW_ARCH}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${ZELLBILD_MINGW_ARCH}-w64-mingw32-windres)

# The build needs no libraries beyond the compiler's own, so nothing is searched for on the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
