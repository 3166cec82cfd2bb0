# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop platform library (SDL2): the window, drawing, sound, input and the pace
# of the frames, and the headless platform's screenshots. Included by the
# top-level CMakeLists.txt after the game library, whose sound cache it plays.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MV_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer fontconfig)

file(GLOB MV_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/sdl_*.cpp)
add_library(marovant_platform STATIC ${MV_PLATFORM_SOURCES})
# SDL is public: the platform's own headers (the renderer, the event translation) are
# used by its tests and by the drawing benchmark.
target_link_libraries(marovant_platform PUBLIC marovant_game PkgConfig::MV_SDL)
