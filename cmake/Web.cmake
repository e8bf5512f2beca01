# The browser build (emscripten). Included from the top CMakeLists instead of the
# native package look-ups: the header-only libraries come from the build machine's
# /usr/include through a folder of their own (adding /usr/include itself would put
# the machine's C library in front of emscripten's), GoogleTest is built from its
# Debian source, and there is no SQLite: the page keeps its saves in localStorage.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "The web build needs emscripten: emcmake cmake --preset web")
endif()

set(ZV_BUILD_DESKTOP OFF CACHE BOOL "" FORCE)
set(ZV_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(ZV_HAVE_SQLITE OFF)

# The engine's guard needs real exceptions, so both compile and link ask for them:
# WebAssembly's own (no call through JavaScript around every call that may throw), or
# emscripten's older ones emulated in JavaScript, for browsers from before 2022.
option(ZV_WEB_WASM_EXCEPTIONS "WebAssembly's own exceptions (else emulated in JavaScript)" ON)
if(ZV_WEB_WASM_EXCEPTIONS)
  set(zv_exceptions -fwasm-exceptions)
else()
  set(zv_exceptions -fexceptions)
endif()
add_compile_options(${zv_exceptions})
# This emscripten's libc++ has only <experimental/coroutine> (engine/Coro.h takes it),
# which its clang 14 reports as deprecated at every coroutine: nothing in our code to
# change until the toolchain brings <coroutine>.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(${zv_exceptions} -sALLOW_MEMORY_GROWTH=1)

set(ZV_HOST_INCLUDE /usr/include CACHE PATH "Where nlohmann/, CLI/ and the GoogleTest sources are found")
set(zv_shim ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${zv_shim})
foreach(dir nlohmann CLI)
  if(NOT EXISTS ${ZV_HOST_INCLUDE}/${dir})
    message(FATAL_ERROR "${ZV_HOST_INCLUDE}/${dir} is missing (scripts/deps.sh web installs it)")
  endif()
  file(CREATE_LINK ${ZV_HOST_INCLUDE}/${dir} ${zv_shim}/${dir} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${zv_shim})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${zv_shim})

# Programs run under node by CTest: real files (scripts, dumps, temporary folders),
# the exit code of main, and checked memory accesses. Node 18 and later have fetch,
# which this emscripten would use for the .wasm beside the script and fail on.
set(ZV_NODE_LINK -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sSAFE_HEAP=1)
find_program(ZV_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${ZV_NODE};--no-experimental-fetch;--stack-size=4000" CACHE STRING "" FORCE)

if(ZV_BUILD_TESTS)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # It defines GTest::gtest and GTest::gtest_main itself, which tests/ then uses.
endif()

# The store on SQLite stays out; the headless runner then offers only memory.
function(zv_web_without_sqlite target)
  get_target_property(srcs ${target} SOURCES)
  list(FILTER srcs EXCLUDE REGEX "/SqliteStore\\.cpp$")
  set_property(TARGET ${target} PROPERTY SOURCES ${srcs})
  target_compile_definitions(${target} PUBLIC ZV_NO_SQLITE=1)
endfunction()

function(zv_web_node_program target)
  target_link_options(${target} PRIVATE ${ZV_NODE_LINK})
endfunction()

# Tests of what the web build leaves out: the SQLite store, the desktop window,
# a runner killed mid-save, the recovery of a damaged file (both need SQLite) and
# the platform's file and SQLite checks.
set(ZV_WEB_TEST_EXCLUDE "/(Sqlite[^/]*|SaveKill|Recovery)Test\\.cpp$|/tests/hosts/desktop/|/tests/platform/")
