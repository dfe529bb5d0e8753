#pragma once
// Pixel loops the software renderer would otherwise run on its slow, format-generic paths.

#include <cstdint>

#include "engine/render/picture.h"

namespace engine {

// Blends colour `c` by its alpha over a rectangle of RGBA32 pixels, with the arithmetic of SDL's
// blended fill (every byte times (255 - a) / 255 rounded down, plus the colour times a / 255
// rounded down, alpha included), so the pixels are the same as SDL's.
void blend_fill_rgba32(std::uint8_t* pixels, int pitch, int x, int y, int w, int h, Color32 c);

} // namespace engine
