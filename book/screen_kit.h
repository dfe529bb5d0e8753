#pragma once
// The pieces every storybook screen is built from: a portrait canvas, pictures from the content
// folder, labels in the user's language, round picture buttons, the persistent sound player and
// the white fade. Colours and sizes come from the app's theme (core/theme.h).

#include <filesystem>
#include <functional>
#include <string>

#include "core/theme.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/ui/placement.h"
#include "engine/ui/text_anchor.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Object;
class Text;
}

// The content folder the app reads its books, pictures and sounds from.
std::filesystem::path content_path(const std::string& relative);

// A root canvas that scales a 540x960 layout to the screen.
engine::Object& make_canvas(const std::string& name, int sort_order);
// A picture from content/pictures/ui (or any content path), or a plain rectangle for "".
engine::Image& picture(engine::Object& o, const std::string& content_file, engine::Color tint = engine::Color::white());
// The same with a picture already loaded, for one that a screen shows many times.
engine::Image& picture(engine::Object& o, engine::SpritePtr sprite);
engine::SpritePtr load_picture(const std::string& content_file);
// The file load_picture reads for that name.
std::filesystem::path picture_file(const std::string& content_file);
// Labels are engine::add_label (engine/ui/placement.h) in palette::page_ink; right-to-left
// text comes shaped (shaped(), screen_text()).

// A round picture button of content/pictures/ui/<name>.png.
engine::Button& picture_button(const std::string& name, engine::Object& parent, engine::Vec2 anchor,
                               engine::Vec2 position, float size, std::function<void()> action);
// The text of a language key in the current language, shaped for display; right-to-left text
// is wrapped at `width` characters a line (0: one line).
std::string screen_text(const std::string& key, int width = 0);
// Shapes right-to-left text for the label renderer (Arabic script); Latin text stays as it is.
// Shape a text once: shaping it again undoes the visual order.
std::string shaped(const std::string& utf8);

// The persistent sound player with the interface sounds and the menu music (a copy that
// arrives with a later scene removes itself).
void add_sound_player();
// The white fade over the whole screen, on top of everything.
void add_fade_loader();
