#pragma once
// Decoded pictures in memory: PNG and JPEG files or bytes in, pixels and PNG/JPEG bytes out.
// Sprites cut from pictures are what images draw; captured frames come back as pictures too.
// Not a texture: the renderer uploads a picture when it first draws it and again after a change.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/expected.h"
#include "engine/core/math.h"

struct SDL_Surface;

namespace engine {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr bool operator==(const Color32&) const = default;
    static Color32 from(Color c);
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class Picture {
public:
    // RGBA, every pixel set to `fill`.
    static std::shared_ptr<Picture> create(int width, int height, Color32 fill = {});
    static Expected<std::shared_ptr<Picture>> load_file(const std::filesystem::path& file);
    static Expected<std::shared_ptr<Picture>> load_bytes(std::span<const std::uint8_t> bytes);
    // Takes over a surface of any format; it is converted to RGBA.
    static Expected<std::shared_ptr<Picture>> from_surface(SurfacePtr surface);

    int width() const;
    int height() const;
    Vec2 size() const { return {static_cast<float>(width()), static_cast<float>(height())}; }

    // Pixels are addressed like the screen: (0, 0) is the bottom-left pixel, y goes up.
    // Reads outside the picture give a clear pixel; writes outside it do nothing.
    Color32 pixel(int x, int y) const;
    void set_pixel(int x, int y, Color32 c);
    void fill_rect(int x, int y, int w, int h, Color32 c);

    // Red, green, blue bytes, top row first, no gaps: the layout of raw captures.
    std::vector<std::uint8_t> rgb_bytes() const;
    Expected<std::vector<std::uint8_t>> encode_png() const;
    // `quality` 1..100; 75 is the encoder's usual default.
    Expected<std::vector<std::uint8_t>> encode_jpeg(int quality = 75) const;
    Status save_png(const std::filesystem::path& file) const;
    Status save_jpeg(const std::filesystem::path& file, int quality = 75) const;

    // For the renderer: the pixels, an id that no other picture shares, and a count of the
    // changes made through this class (a changed picture is uploaded again).
    SDL_Surface* surface() const { return surface_.get(); }
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    // Call after writing to surface() directly.
    void mark_changed() { ++version_; }

    explicit Picture(SurfacePtr rgba_surface);

private:
    SurfacePtr surface_;
    std::uint64_t id_ = 0;
    std::uint64_t version_ = 0;
};

using PicturePtr = std::shared_ptr<Picture>;

} // namespace engine
