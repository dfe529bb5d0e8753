#pragma once
// The renderer: draws the frame in the frame's Draw phase, into a window or offscreen. The
// offscreen target is SDL's software renderer on a surface, so the same frame gives the same
// pixels on every machine (tests and --headless); the window may use the GPU. Any frame can be
// read back as a picture, and any frame source can be drawn into an offscreen picture of its
// own size. Not a scene graph: what it draws and in which order comes from its frame sources
// (the UI registers itself as one); it only turns painter calls (painter.h) into pixels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/expected.h"
#include "engine/render/painter.h"
#include "engine/render/picture.h"

namespace engine {

class Window;

struct RenderStats {
    std::int64_t frames = 0;
    std::int64_t quads = 0;           // quads and meshes drawn, all frames
    std::int64_t texture_uploads = 0; // pictures sent to a target, all frames
    std::int64_t scaled_copies = 0;   // pictures made at the size, colour or angle they are drawn at, all frames
    std::int64_t copies_held = 0;     // of those, the ones kept now, as of the end of the last frame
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

    // What every frame draws, in the order added. A source stays until removed; the UI's lives as
    // long as the engine.
    void add_frame_source(FrameSource& source);
    void remove_frame_source(FrameSource& source);

    void on_phase(Phase phase) override;

    // Draws the current state of every frame source into the target (without presenting).
    void draw_frame();
    // Draws the current state and reads it back: the whole screen, or a region of it (screen
    // pixels, y up; cut to the screen).
    PicturePtr capture();
    PicturePtr capture(Rect region);

    // Draws one source into an offscreen picture of `size` pixels over `background`, with the
    // software renderer, whatever the main target is. Nullptr if SDL cannot draw.
    PicturePtr render_offscreen(FrameSource& source, Vec2 size, Color background);

    const RenderStats& stats() const { return stats_; }
    // A picture still to be decoded: from the second frame on, the end of each frame decodes the
    // oldest one waiting, unless drawing or reading it has decoded it first.
    void decode_later(const PicturePtr& picture) { to_decode_.push_back(picture); }
    // Forgets every texture (they are made again when needed).
    void clear_caches();

    class Target; // a drawing target with its textures, see renderer.cpp

private:
    struct Offscreen;
    Target* begin_target();
    PicturePtr read_pixels(Rect region);

    Engine& engine_;
    Color clear_color_ = Color::black();
    std::vector<FrameSource*> sources_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Target> window_target_;
    std::unique_ptr<Offscreen> offscreen_;
    std::unique_ptr<Offscreen> spare_; // for render_offscreen
    Target* target_ = nullptr;         // the window's or the offscreen one
    RenderStats stats_;
    std::vector<std::weak_ptr<Picture>> to_decode_;
    std::size_t next_to_decode_ = 0;
};

} // namespace engine
