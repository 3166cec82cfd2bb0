# The desktop platform library (SDL2). Included by the top-level CMakeLists.txt.
add_library(marovant_platform STATIC
  ${CMAKE_SOURCE_DIR}/src/platform/desktop_stub.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/entry.cpp)
target_link_libraries(marovant_platform PUBLIC marovant_game)
