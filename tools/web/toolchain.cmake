# Builds the tree as WebAssembly with Debian's emscripten: emscripten's own platform file,
# node to run what the build runs (skingen, test discovery), the C libraries from
# tools/web/build-libs.sh (TAVORIN_WASM_LIBS: the prefix it prints).
#
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=tools/web/toolchain.cmake \
#         -DTAVORIN_WASM_LIBS=$(tools/web/build-libs.sh | tail -1)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Debian's emcc runs its JavaScript tools with node, which finds Debian's node modules
# (acorn) only through NODE_PATH.
set(ENV{NODE_PATH} /usr/share/nodejs)
set(tavorin_node_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER ${tavorin_node_env})
set(CMAKE_CXX_COMPILER_LAUNCHER ${tavorin_node_env})
set(CMAKE_C_LINKER_LAUNCHER ${tavorin_node_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${tavorin_node_env})

# Node's own fetch cannot load a file path, which this emscripten's loader tries first.
find_program(TAVORIN_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVORIN_NODE};--no-experimental-fetch)
