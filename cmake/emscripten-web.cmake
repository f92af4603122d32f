# Emscripten (Debian's package) for the web port: its own toolchain file, JavaScript-based C++
# exceptions in every object (they work together with Asyncify, the WebAssembly ones do not in
# this version), bulk memory (a memset or memcpy of ours is one memory.fill or memory.copy: the
# C library built for size, which -Oz links, fills and copies byte by byte, and the board's two
# surfaces of half a million pixels each held back the first board by tens of milliseconds that
# way), and NODE_PATH for the link: the Node.js helpers emcc runs (acorn) live where
# Debian installs Node modules, which Node does not search by itself.
find_program(ZELLBILD_EMCC emcc REQUIRED)
get_filename_component(zellbild_emcc_real "${ZELLBILD_EMCC}" REALPATH)
get_filename_component(zellbild_emscripten_root "${zellbild_emcc_real}" DIRECTORY)
include("${zellbild_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")

set(CMAKE_CXX_FLAGS_INIT "-fexceptions -mbulk-memory")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -mbulk-memory")

find_path(ZELLBILD_NODE_MODULES acorn/package.json
    PATHS /usr/share/nodejs /usr/lib/nodejs
    NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(ZELLBILD_NODE_MODULES)
    set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${ZELLBILD_NODE_MODULES}")
endif()
