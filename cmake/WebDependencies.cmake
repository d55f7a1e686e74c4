# The browser build (emcmake): the libraries scripts/web.sh built from Debian's sources
# into MB_WEB_DEPS. What the browser cannot have is left out: librsvg (the page reads only
# art baked by the native build), fontconfig (one shipped font at a fixed path) and the
# image library (screenshots are taken of the page).
set(MB_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the browser by scripts/web.sh")
if(NOT MB_WEB_DEPS OR NOT EXISTS "${MB_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "MB_WEB_DEPS must name the prefix scripts/web.sh builds (build-web/deps/prefix)")
endif()
list(PREPEND CMAKE_PREFIX_PATH "${MB_WEB_DEPS}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${MB_WEB_DEPS}")

# The game makes its sounds on worker threads: threads everywhere, a pool ready at start
# (a worker cannot be started while the page's thread waits for it).
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)
# Standard headers the browser's C++ library lacks (web/include).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(box2d REQUIRED)

function(mb_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND libs "${MB_WEB_DEPS}/lib/${lib}")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

set(_inc "${MB_WEB_DEPS}/include/SDL2;${MB_WEB_DEPS}/include")
mb_web_library(PkgConfig::SDL2 LIBS libSDL2.a INCLUDES "${_inc}")
mb_web_library(PkgConfig::SDL2_TTF LIBS libSDL2_ttf.a libfreetype.a INCLUDES "${_inc};${MB_WEB_DEPS}/include/freetype2")
mb_web_library(PkgConfig::SDL2_MIXER LIBS libSDL2_mixer.a INCLUDES "${_inc}")
mb_web_library(PkgConfig::SDL2_IMAGE)
mb_web_library(PkgConfig::RSVG)
mb_web_library(PkgConfig::FONTCONFIG)
mb_web_library(nlohmann_json::nlohmann_json INCLUDES "${MB_WEB_DEPS}/include")
mb_web_library(fmt::fmt INCLUDES "${MB_WEB_DEPS}/include" DEFINES FMT_HEADER_ONLY=1)
mb_web_library(CLI11::CLI11 INCLUDES "${MB_WEB_DEPS}/include")

# Where the page's file system holds the shipped font (packed by web/CMakeLists.txt).
set(MB_WEB_FONT_PATH "/fonts/game.ttc")
add_compile_definitions(MB_WEB_FONT="${MB_WEB_FONT_PATH}")
