# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build (Emscripten): the same game library on SDL2, SDL2_image, SDL2_ttf
# and SDL2_mixer built from Debian's sources into CMAKE_PREFIX_PATH (web/build.sh), and
# one page, index.html, with its wasm and its data: the fonts and the radio calls.
# Included by the top-level CMakeLists.txt in place of the desktop platform.
set(MAROVANT_WEB_DATA "" CACHE PATH "Folder of the page's made-ahead data (sounds/), from web/build.sh")

# Options are given once each (CMake drops repeats), so each file is one "SHELL:" option.
# SDL2_image's package still asks for libpng, which its built-in PNG reader replaces.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2 CONFIG REQUIRED)
find_package(freetype CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)

# The game's text is DejaVu Sans, found here at build time and shipped beside the wasm,
# where the desktop build finds it at run time.
set(mv_fonts "")
foreach(face "DejaVu Sans:bold" "DejaVu Sans")
  execute_process(COMMAND fc-match -f "%{file}" "${face}" OUTPUT_VARIABLE mv_font RESULT_VARIABLE mv_rc)
  if(NOT mv_rc EQUAL 0 OR NOT EXISTS "${mv_font}")
    message(FATAL_ERROR "no ${face} font for the page (install fonts-dejavu-core)")
  endif()
  get_filename_component(mv_name "${mv_font}" NAME)
  # web/build.sh cuts each to the game's letters
  if(MAROVANT_WEB_DATA AND EXISTS "${MAROVANT_WEB_DATA}/fonts/${mv_name}")
    set(mv_font "${MAROVANT_WEB_DATA}/fonts/${mv_name}")
  endif()
  list(APPEND mv_fonts "SHELL:--preload-file ${mv_font}@/usr/share/fonts/truetype/dejavu/${mv_name}")
endforeach()

file(GLOB MV_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/sdl_*.cpp)
add_library(marovant_platform STATIC ${MV_PLATFORM_SOURCES})
target_link_libraries(marovant_platform PUBLIC marovant_game SDL2_mixer::SDL2_mixer-static
                      SDL2_ttf::SDL2_ttf-static SDL2_image::SDL2_image-static SDL2::SDL2-static)

add_executable(marovant src/platform/web_main.cpp)
target_link_libraries(marovant PRIVATE marovant_platform)
set(mv_page ${CMAKE_SOURCE_DIR}/web)
set(mv_data "")
if(MAROVANT_WEB_DATA AND IS_DIRECTORY "${MAROVANT_WEB_DATA}/sounds")
  set(mv_data "SHELL:--preload-file ${MAROVANT_WEB_DATA}/sounds@/data/packed")
endif()
set_target_properties(marovant PROPERTIES OUTPUT_NAME index SUFFIX ".html")
target_link_options(
  marovant PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web -sMINIFY_HTML=0
  -sMAX_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS
  # SDL2's audio calls these from its JavaScript; Emscripten's own SDL port adds them.
  # (from a file: their names begin with a dollar sign, which no shell or Ninja keeps)
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${mv_page}/sdl_js_functions.json"
  "SHELL:--shell-file ${mv_page}/shell.html" "SHELL:--pre-js ${mv_page}/page.js"
  ${mv_fonts} ${mv_data})
set_property(TARGET marovant APPEND PROPERTY LINK_DEPENDS ${mv_page}/shell.html ${mv_page}/page.js)
