#pragma once
// Builders the reward and link screens share: their pictures, the title band, captioned picture
// buttons, and the screen's centre in whole pixels where prizes fly from.

#include <string>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {
class Button;
class Image;
class Object;
} // namespace engine

// A picture of content/pictures/rewards by its file name without ".png"; null (logged) if missing.
engine::SpritePtr reward_picture(const std::string& name);
// A picture on `o` that keeps its aspect and lets taps through.
engine::Image& still_picture(engine::Object& o, engine::SpritePtr sprite);
// The teal band with the translated title of `key`.
engine::Object& title_band(engine::Object& root, const std::string& key);
// A placed picture button with the translated caption of `key`.
engine::Button& picture_button(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 at,
                               engine::Vec2 size, engine::Color tint, const std::string& key, int text_size);
// A white card with rounded corners behind a tile.
engine::Image& card(engine::Object& o);
// (screen width / 2, screen height / 2), both halves whole pixels.
engine::Vec2 screen_centre();
