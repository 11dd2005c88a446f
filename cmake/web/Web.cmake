# The browser build (Emscripten), included from the top-level list before the libraries
# are looked up. `make web` configures it with the toolchain file and CARDMERE_WEB_PREFIX,
# the prefix that tools/web/build-deps.sh filled from Debian's sources.
set(CARDMERE_WEB_PREFIX "" CACHE PATH "Libraries built for the browser by tools/web/build-deps.sh")
if(NOT EXISTS "${CARDMERE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in '${CARDMERE_WEB_PREFIX}': build with `make web`.")
endif()

# The game alone: no tests, benchmarks or fuzz entries in the browser.
set(CARDMERE_TESTS OFF CACHE BOOL "" FORCE)
set(CARDMERE_BENCH OFF CACHE BOOL "" FORCE)
set(CARDMERE_FUZZ OFF CACHE BOOL "" FORCE)

# A new set of libraries (a new key): forget what the lookups found in the old one.
if(DEFINED CACHE{CARDMERE_WEB_PREFIX_USED} AND NOT CARDMERE_WEB_PREFIX_USED STREQUAL CARDMERE_WEB_PREFIX)
  foreach(var __pkg_config_checked_SDL2 __pkg_config_checked_PUGIXML __pkg_config_checked_LIBZIP
              nlohmann_json_DIR OPENSSL_INCLUDE_DIR OPENSSL_CRYPTO_LIBRARY OPENSSL_SSL_LIBRARY)
    unset(${var} CACHE)
  endforeach()
  get_cmake_property(cached CACHE_VARIABLES)
  list(FILTER cached INCLUDE REGEX "^pkgcfg_lib_")
  foreach(var IN LISTS cached)
    unset(${var} CACHE)
  endforeach()
endif()
set(CARDMERE_WEB_PREFIX_USED "${CARDMERE_WEB_PREFIX}" CACHE INTERNAL "")

# Only the prefix: never the machine's own libraries, never Emscripten's ports.
set(ENV{PKG_CONFIG_LIBDIR} "${CARDMERE_WEB_PREFIX}/lib/pkgconfig:${CARDMERE_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
list(PREPEND CMAKE_PREFIX_PATH "${CARDMERE_WEB_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(OPENSSL_ROOT_DIR "${CARDMERE_WEB_PREFIX}")
set(OPENSSL_USE_STATIC_LIBS TRUE)

# libc++ 13 has <coroutine> only as <experimental/coroutine>: a shim of our own goes first.
include_directories(BEFORE "${PROJECT_SOURCE_DIR}/cmake/web/include")
# Exceptions are off by default in Emscripten (a throw would abort even inside a try).
add_compile_options(-fexceptions $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fexceptions)
# A routine that hands over to another (an await_suspend returning a handle) is a tail
# call: clang 14 needs WebAssembly's tail calls for it (Chrome 112, Firefox 121, Safari 18.2).
# Only those: clang 14 also turns plain calls into tail calls then, and a struct passed
# by value lives in the caller's stack frame, gone before the callee reads it.
add_compile_options(-mtail-call -fno-optimize-sibling-calls)
add_link_options(-mtail-call)

# No fontconfig in a browser (FontFiles uses the assets' font): the renderer links nothing for it.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED)

# What the static libraries need of each other (pkg-config's private requirements).
add_library(cardmere_web_static_deps INTERFACE)
target_link_libraries(cardmere_web_static_deps INTERFACE
  "${CARDMERE_WEB_PREFIX}/lib/libfreetype.a" "${CARDMERE_WEB_PREFIX}/lib/libz.a")
