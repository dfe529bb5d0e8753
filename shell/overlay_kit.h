#pragma once
// Small builders the overlay and the platform's screens share: the calm palette, pictures from
// content/pictures/overlay, placed children, labels and picture buttons with a caption.

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/ui/text_anchor.h"

namespace engine {
class Object;
class Text;
class Button;
class Canvas;
} // namespace engine

namespace palette {
inline constexpr engine::Color cream{0.984f, 0.965f, 0.925f, 1};
inline constexpr engine::Color ink{0.24f, 0.21f, 0.32f, 1};
// Teal, coral and lavender are deep enough for white captions on them and for captions in them
// on cream (5:1 and more); sun is light and takes ink.
inline constexpr engine::Color teal{0.16f, 0.42f, 0.40f, 1};
inline constexpr engine::Color coral{0.72f, 0.28f, 0.20f, 1};
inline constexpr engine::Color sun{0.965f, 0.784f, 0.373f, 1};
inline constexpr engine::Color lavender{0.40f, 0.32f, 0.64f, 1};
inline constexpr engine::Color shade{0.16f, 0.13f, 0.22f, 0.45f};
} // namespace palette

// The caption colour that reads on a background of this colour: white, or the palette's ink on
// a light one.
engine::Color caption_color_on(engine::Color background);

// A picture of the overlay by its file name without ".png"; null (logged) when it is missing.
engine::SpritePtr overlay_picture(const std::string& name);

// A child laid out at a point of its parent (anchor = pivot), with a size.
engine::Object& place(std::string name, engine::Object& parent, engine::Vec2 anchor, engine::Vec2 position,
                      engine::Vec2 size);
// A child that fills its parent.
engine::Object& fill_parent(std::string name, engine::Object& parent);
// A label in the palette's ink that lets taps through.
engine::Text& add_label(engine::Object& o, const std::string& utf8, int size,
                        engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A picture button with a caption child named "Label"; returns the caption.
engine::Text& add_picture_button(engine::Object& o, const std::string& picture, engine::Color tint,
                                 const std::string& caption, int size);
// Binds a button's action after the platform's click sound.
void bind_click(engine::Button& button, std::function<void()> action);
// A screen canvas laid out for the 540x960 portrait reference.
engine::Canvas& screen_canvas(engine::Object& root, int sort_order);
// A screen's root object "Canvas": its canvas and a cream background filling it.
engine::Object& screen_root();
// The teal band across the top of a screen, `height` tall.
engine::Object& screen_band(engine::Object& root, float height);
