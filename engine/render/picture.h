#pragma once
// Decoded pictures in memory: PNG and JPEG files or bytes in, pixels and PNG/JPEG bytes out.
// Sprites cut from pictures are what images draw; captured frames come back as pictures too.
// Not a texture: the renderer uploads a picture when it first draws it and again after a change.
//
// A PNG file is read whole when it is loaded but its pixels are taken only when first needed
// (drawn, read, written or encoded) or when the renderer gets to it over the frames after the
// first, whichever comes first; its size is known from the file's header all along. So start-up
// draws its first frame without decoding the pictures that frame does not show. A file of the
// plain kinds (8-bit RGB or RGBA) is decoded meanwhile on one of three decoding threads, which see
// nothing but the file's bytes and hand back its pixels; taking them waits for that decode when it
// is under way, and decodes on the spot when it has not begun. A file whose header is not a sound
// PNG header is decoded at once, and fails at once when it cannot be.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/expected.h"
#include "engine/core/math.h"

struct SDL_Surface;

namespace engine {

struct DecodeJob;
class LateLibrary;

// SDL2_image, for the pictures the plain path does not take and for writing PNG and JPEG; loaded
// on first use (engine/services/late_library.h), as the first frame needs none of it.
LateLibrary& picture_library();

// Starts the decoding threads now rather than with the first file loaded. Making a thread waits
// while another thread loads a shared library, so a program that loads libraries on threads
// from its start makes these first.
void start_decoding_threads();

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
    // Reads a file now and starts its decode on a decoding thread, before anything asks for
    // it (at start-up, before the window opens): the next load_file of the same path takes
    // this picture. What no load took by drop_prefetched() is let go then. Given a size, the
    // decoding thread also makes the copy at that size that a renderer drawing the picture whole
    // and untinted at that size makes (a background drawn at the window's size).
    static void prefetch_file(const std::filesystem::path& file, int copy_width = 0, int copy_height = 0);
    static void drop_prefetched();
    static Expected<std::shared_ptr<Picture>> load_bytes(std::span<const std::uint8_t> bytes);
    // Takes over a surface of any format; it is converted to RGBA.
    static Expected<std::shared_ptr<Picture>> from_surface(SurfacePtr surface);

    int width() const { return width_; }
    int height() const { return height_; }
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
    SDL_Surface* surface() const
    {
        decode_if_pending();
        return surface_.get();
    }
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    // Call after writing to surface() directly.
    void mark_changed() { ++version_; }
    // Whether every pixel has full alpha, worked out once for each change (for a file's pixels,
    // on the decoding thread).
    bool opaque() const;

    // False while the file's pixels are still to be decoded.
    bool decoded() const { return pending_ == nullptr; }
    // Decodes a pending file now. One whose pixels then fail to decode is logged and stays clear.
    void decode_if_pending() const;
    // The copy prefetch_file had made at this size, once; null when there is none (or the
    // picture changed since).
    SurfacePtr take_premade_copy(int width, int height) const;

    explicit Picture(SurfacePtr rgba_surface);
    // A picture of these (PNG) file bytes, `width` by `height` as the header says, decoded later.
    Picture(std::vector<std::uint8_t> file_bytes, int width, int height, std::string name);

private:
    static Expected<std::shared_ptr<Picture>> load_file_copied(const std::filesystem::path& file, int copy_width, int copy_height);

    mutable SurfacePtr surface_;
    mutable std::shared_ptr<const std::vector<std::uint8_t>> pending_;
    // The file's decode on a decoding thread, when one was queued.
    mutable std::shared_ptr<DecodeJob> decoding_;
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t id_ = 0;
    std::uint64_t version_ = 0;
    mutable SurfacePtr premade_copy_;
    mutable std::uint64_t premade_version_ = 0;
    mutable int opaque_ = -1; // unknown until asked or decoded, then whether opaque at opaque_version_
    mutable std::uint64_t opaque_version_ = 0;
};

using PicturePtr = std::shared_ptr<Picture>;

} // namespace engine
