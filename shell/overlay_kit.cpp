/*
 * Builds the common pieces of the platform's screens on top of the engine's objects. Pictures come
 * from the shared asset cache and are wrapped in sprites, captions take a colour computed from
 * their button's tint, and clicks get a sound before their action. screen_root() starts a screen
 * and screen_band() adds to the root it returns.
 */
#include "shell/overlay_kit.h"

#include <algorithm>
#include <cmath>

#include "core/core_services.h"
#include "engine/core/asset_cache.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shell/zomiq_audio_controller.h"

engine::SpritePtr overlay_picture(const std::string& name)
{
    const auto file = CoreServices::get().content_dir / "pictures" / "overlay" / (name + ".png");
    // Decoded once and shared: every row of a list shows the same frame and default avatar.
    auto picture = engine::asset_cache().get<engine::Picture>(file);
    // A missing file costs just the picture: callers receive null and add_picture_button() still
    // builds its button and caption.
    if (!picture) {
        engine::log_error("overlay picture missing: " + picture.error().message);
        return nullptr;
    }
    return engine::Sprite::create(*picture)->with_pixels_per_unit(kContentPixelsPerUnit);
}

engine::Text& add_label(engine::Object& o, const std::string& utf8, int size, engine::TextAnchor align)
{
    return engine::add_label(o, utf8, size, palette::ink, align);
}

engine::Text& add_picture_button(engine::Object& o, const std::string& picture, engine::Color tint,
                                 const std::string& caption, int size)
{
    engine::Image& image = o.add_component<engine::Image>();
    image.set_sprite(overlay_picture(picture));
    image.set_color(tint);
    o.add_component<engine::Button>();
    engine::Text& label = add_label(fill_parent("Label", o), caption, size);
    label.set_color(caption_color_on(tint));
    // One line, clear of the rounded ends: a long caption shrinks instead of wrapping out of
    // the pill.
    label.set_horizontal_overflow(engine::HorizontalOverflow::Overflow);
    // The height is read once, so the object needs its final size before this call. A height of 80
    // gives an inset of 16; below 30 the minimum of 6 applies.
    const float inset = std::max(6.0f, o.transform().rect().height * 0.2f);
    engine::RectTransform& t = label.transform();
    t.set_offset_min({inset, 0});
    t.set_offset_max({-inset, 0});
    return label;
}

// Linearises each sRGB channel and weighs them into a relative luminance; alpha is ignored. Grey
// 0.4 comes to about 0.13 and takes white, grey 0.5 to about 0.21 and takes ink.
engine::Color caption_color_on(engine::Color background)
{
    auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    const float luminance = 0.2126f * channel(background.r) + 0.7152f * channel(background.g) + 0.0722f * channel(background.b);
    // White on it reaches 4.5:1 (with some room for the glyphs' smoothed edges) below this.
    return luminance <= 0.16f ? engine::Color::white() : palette::ink;
}

// Call once per button: each call adds another sound component and two more bindings. The captured
// reference relies on that component staying on the button's own object.
void bind_click(engine::Button& button, std::function<void()> action)
{
    auto& click = button.object().add_component<ZQClickSound>();
    button.on_click.bind([&click] { click.PlayClick(); });
    button.on_click.bind(std::move(action));
}

engine::Canvas& screen_canvas(engine::Object& root, int sort_order)
{
    auto& canvas = root.add_component<engine::Canvas>();
    canvas.sort_order = sort_order;
    canvas.scale_mode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas.reference_resolution = {540, 960};
    // Width and height weigh equally in the scale; a 1080x1920 screen is twice the reference both
    // ways.
    canvas.match_width_or_height = 0.5f;
    return canvas;
}

engine::Object& screen_root()
{
    engine::Object& root = engine::create_object("Canvas");
    screen_canvas(root, 0);
    fill_parent("Background", root).add_component<engine::Image>().set_color(palette::cream);
    return root;
}

engine::Object& screen_band(engine::Object& root, float height)
{
    // The 540 repeats the reference width set in screen_canvas(), so the two must change together.
    engine::Object& band = place("Band", root, {{0.5f, 1}, {0, 0}, {540, height}});
    band.add_component<engine::Image>().set_color(palette::teal);
    return band;
}
