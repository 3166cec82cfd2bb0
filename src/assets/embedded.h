// SPDX-License-Identifier: GPL-3.0-or-later
// The game's art, carried inside the binary: every sprite's SVG text, and the sizes,
// frames and origins read from it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "runtime/media.h"

namespace mv::assets {

struct EmbeddedFile {
  const char* name;
  const char* data;
  std::size_t size;
};

std::span<const EmbeddedFile> sprite_files();
const EmbeddedFile* find_sprite_file(std::string_view name);

// Reads the root <svg> element's width, height, data-frames and data-origin (and
// checks its data-shape). Nothing when the text is not such an SVG.
std::optional<SpriteInfo> read_sprite_info(std::string_view svg);
// The contact outline of data-shape, per frame; empty when it has none.
SpriteOutline read_sprite_outline(std::string_view svg);

// Lists every embedded sprite in the book (SpriteBook::game() by default).
void load_sprite_book(SpriteBook& book);

}  // namespace mv::assets
