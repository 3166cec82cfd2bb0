# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a C++ source holding every sprite SVG of assets/sprites, so that the game
# binary carries its art with it. Run as: cmake -DSRC=dir -DOUT=file -P embed_sprites.cmake
file(GLOB svgs "${SRC}/*.svg")
list(SORT svgs)
set(body "// Made at build time from assets/sprites: do not edit.\n#include \"assets/embedded.h\"\n\nnamespace mv::assets {\nnamespace {\n")
set(table "")
set(i 0)
foreach(f ${svgs})
  get_filename_component(name "${f}" NAME_WE)
  file(READ "${f}" text)
  string(APPEND body "const char k${i}[] = R\"mvsvg(${text})mvsvg\";\n")
  string(APPEND table "    {\"${name}\", k${i}, sizeof(k${i}) - 1},\n")
  math(EXPR i "${i} + 1")
endforeach()
string(APPEND body "}  // namespace\n\nstd::span<const EmbeddedFile> sprite_files() {\n  static const EmbeddedFile files[] = {\n${table}    {\"\", nullptr, 0}};\n  return {files, sizeof(files) / sizeof(files[0]) - 1};\n}\n\n}  // namespace mv::assets\n")
file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
