# The C libraries of the WebAssembly build, under the names the native build gets from
# pkg-config, taken from the prefix tools/web/build-libs.sh prints (TAVORIN_WASM_LIBS).
set(TAVORIN_WASM_LIBS "" CACHE PATH "Prefix of the WebAssembly C libraries (tools/web/build-libs.sh)")
if(NOT EXISTS "${TAVORIN_WASM_LIBS}/.complete")
  message(FATAL_ERROR "TAVORIN_WASM_LIBS must name the prefix printed by tools/web/build-libs.sh")
endif()

function(tavorin_wasm_library name)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES;DEPS" ${ARGN})
  add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${arg_LIBS})
    list(APPEND libs ${TAVORIN_WASM_LIBS}/lib/lib${l}.a)
  endforeach()
  set(includes ${TAVORIN_WASM_LIBS}/include)
  foreach(i ${arg_INCLUDES})
    list(APPEND includes ${TAVORIN_WASM_LIBS}/include${i})
  endforeach()
  set_target_properties(PkgConfig::${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${libs};${arg_DEPS}")
endfunction()

tavorin_wasm_library(ZLIB LIBS z)
add_library(ZLIB::ZLIB ALIAS PkgConfig::ZLIB)
tavorin_wasm_library(PNG LIBS png16 DEPS PkgConfig::ZLIB)
tavorin_wasm_library(PIXMAN LIBS pixman-1 INCLUDES /pixman-1)
tavorin_wasm_library(FREETYPE LIBS freetype INCLUDES /freetype2 DEPS PkgConfig::ZLIB)

# GoogleTest from Debian's sources of it, built by emcc with the tree.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set(GTest_FOUND TRUE)
set(GTEST_FOUND TRUE)

# Every program: static data, stack and heap above the lowest 64 KB, so no pointer a
# program holds can be taken for an integer resource id (see platform/device/resources.cpp).
add_link_options(-sGLOBAL_BASE=65536 -sALLOW_MEMORY_GROWTH=1)
# Programs run by node (build tools and tests) see the real file system and end with main;
# the page's program sets TAVORIN_BROWSER.
add_link_options("$<$<NOT:$<BOOL:$<TARGET_PROPERTY:TAVORIN_BROWSER>>>:-sNODERAWFS=1;-sENVIRONMENT=node;-sEXIT_RUNTIME=1>")

