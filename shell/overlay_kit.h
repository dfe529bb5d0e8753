#pragma once
// Small builders the overlay and the platform's screens share (their look is core/theme.h): pictures from
// content/pictures/overlay, placed children, labels and picture buttons with a caption.

#include <functional>
#include <string>

#include "core/theme.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/ui/placement.h"
#include "engine/ui/text_anchor.h"

namespace engine {
class Object;
class Text;
class Button;
class Canvas;
} // namespace engine

// The caption colour that reads on a background of this colour: white, or the palette's ink on
// a light one.
engine::Color caption_color_on(engine::Color background);

// A picture of the overlay by its file name without ".png"; null (logged) when it is missing.
engine::SpritePtr overlay_picture(const std::string& name);

// A label in the platform's ink (engine::add_label).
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
