# The desktop platform library (SDL2): the window, drawing, sound, input and the pace
# of the frames, and the headless platform's software screenshots. Included by the
# top-level CMakeLists.txt.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(MV_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer fontconfig)

# The sound library that makes the game's sounds. Built here while no other part of the
# build makes it; the audio device only needs its cache.
if(TARGET marovant_sound)
  set(MV_SOUND_LIB marovant_sound)
elseif("sound" IN_LIST GAME_FOLDERS)
  set(MV_SOUND_LIB "")
else()
  file(GLOB MV_SOUND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/sound/*.cpp)
  add_library(marovant_sound STATIC ${MV_SOUND_SOURCES})
  target_include_directories(marovant_sound PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(marovant_sound PUBLIC ${CMAKE_DL_LIBS} Threads::Threads)
  set(MV_SOUND_LIB marovant_sound)
endif()

file(GLOB MV_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/sdl_*.cpp)
add_library(marovant_platform STATIC
  ${MV_PLATFORM_SOURCES}
  ${CMAKE_SOURCE_DIR}/src/platform/entry.cpp)
# SDL is public: the platform's own headers (the renderer, the event translation) are
# used by its tests and by the drawing benchmark.
target_link_libraries(marovant_platform PUBLIC marovant_game PkgConfig::MV_SDL PRIVATE ${MV_SOUND_LIB})

# The drawing benchmark (bench/bench_draw.cpp) opens a window through the platform.
if(MAROVANT_BENCH)
  function(mv_link_bench_to_platform)
    if(TARGET marovant_bench)
      target_link_libraries(marovant_bench PRIVATE marovant_platform)
    endif()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL mv_link_bench_to_platform)
endif()
