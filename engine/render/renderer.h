#pragma once
// The renderer: draws every canvas in the frame's Draw phase, into a window or offscreen. The
// offscreen target is SDL's software renderer on a surface, so the same frame gives the same
// pixels on every machine (tests and --headless); the window may use the GPU. Any frame can be
// read back as a picture. Not a scene graph: what it draws and in which order comes from the UI
// (ui_system.h); it only turns images and texts into pixels.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/expected.h"
#include "engine/render/picture.h"

namespace engine {

class Image;
class Text;
class Window;
struct DrawItem;

struct RenderStats {
    std::int64_t frames = 0;
    std::int64_t quads = 0;            // images and texts drawn, all frames
    std::int64_t text_rasterisations = 0; // texts turned into glyph pictures, all frames
    std::int64_t texture_uploads = 0;  // pictures sent to the target, all frames
};

class Renderer : public Module {
public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;

    // Draws into a new resizable window from now on (the screen size becomes the window's).
    // On failure nothing changes and drawing stays offscreen.
    Status open_window(const std::string& title);
    bool has_window() const { return window_ != nullptr; }
    Window* window() const { return window_.get(); }

    Color clear_color() const { return clear_color_; }
    void set_clear_color(Color c) { clear_color_ = c; }

    // Whether the Draw phase draws (and presents); a headless run may turn it off.
    bool drawing_enabled = true;

    void on_phase(Phase phase) override;

    // Draws the current state of every canvas into the target (without presenting).
    void draw_frame();
    // Draws the current state and reads it back: the whole screen, or a region of it (screen
    // pixels, y up; cut to the screen).
    PicturePtr capture();
    PicturePtr capture(Rect region);

    const RenderStats& stats() const { return stats_; }
    // Forgets every texture (they are made again when needed).
    void clear_caches();

private:
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };
    using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
    struct PictureTexture {
        std::weak_ptr<Picture> picture;
        std::uint64_t version = 0;
        TexturePtr texture;
        std::int64_t last_used = 0;
    };
    struct TextTexture {
        Ref<const Text> text;
        std::uint64_t version = 0;
        Vec2 rect_size;
        float pixel_scale = 0;
        Rect box;
        TexturePtr texture;
        std::int64_t last_used = 0;
    };
    struct Quad; // a drawing of part of a texture over part of a rect, see renderer.cpp

    SDL_Renderer* begin_target();
    void draw_image(const Image& image);
    void draw_text(const Text& text);
    void draw_quad(const Quad& q);
    SDL_Texture* texture_for(const PicturePtr& picture);
    SDL_Texture* text_texture(const Text& text, Rect& box);
    void set_clip(const DrawItem& item);
    void prune_caches();
    PicturePtr read_pixels(Rect region);

    Engine& engine_;
    Color clear_color_ = Color::black();
    std::unique_ptr<Window> window_;
    SurfacePtr offscreen_surface_;
    struct RendererDeleter {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    std::unique_ptr<SDL_Renderer, RendererDeleter> offscreen_renderer_;
    SDL_Renderer* target_ = nullptr; // the window's or the offscreen renderer
    Vec2 target_size_;
    TexturePtr white_;
    std::unordered_map<std::uint64_t, PictureTexture> pictures_;
    std::unordered_map<const Text*, TextTexture> texts_;
    RenderStats stats_;
    bool clip_set_ = false;
    SDL_Rect clip_{};
};

} // namespace engine
