#include "engine/render/pixel_blend.h"

namespace engine {

namespace {

// One pixel blended: every byte times inv / 255 rounded down, n / 255 taken as
// (n + 1 + n / 256) / 256 (exact for every product of two bytes), plus the colour's byte.
inline void blend_bytes(std::uint8_t* p, int n, std::uint16_t inv, const std::uint8_t* colour)
{
    for (int i = 0; i < n; ++i) {
        std::uint16_t t = static_cast<std::uint16_t>(p[i] * inv);
        p[i] = static_cast<std::uint8_t>((static_cast<std::uint16_t>(t + 1 + (t >> 8)) >> 8) + colour[i]);
    }
}

} // namespace

// Wider vectors where the processor has them; the same arithmetic either way.
[[gnu::target_clones("avx2", "default")]] void blend_fill_rgba32(std::uint8_t* pixels, int pitch, int x, int y, int w, int h, Color32 c)
{
    if (w <= 0 || h <= 0)
        return;
    const unsigned a = c.a;
    const auto inv = static_cast<std::uint16_t>(255 - a);
    // The colour times its alpha, repeated over a run of pixels. Runs of a fixed length let the
    // compiler turn the loop into vector code.
    constexpr int kRun = 32;
    std::uint8_t colour[kRun * 4];
    for (int i = 0; i < kRun; ++i) {
        colour[i * 4] = static_cast<std::uint8_t>(c.r * a / 255);
        colour[i * 4 + 1] = static_cast<std::uint8_t>(c.g * a / 255);
        colour[i * 4 + 2] = static_cast<std::uint8_t>(c.b * a / 255);
        colour[i * 4 + 3] = static_cast<std::uint8_t>(a);
    }
    for (int row = y; row < y + h; ++row) {
        std::uint8_t* p = pixels + row * pitch + x * 4;
        int left = w;
        for (; left >= kRun; left -= kRun, p += kRun * 4)
            blend_bytes(p, kRun * 4, inv, colour);
        blend_bytes(p, left * 4, inv, colour);
    }
}

} // namespace engine
