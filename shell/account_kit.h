#pragma once
// The builders the account screens share, in the overlay's look: a screen with its title band,
// cards, translated labels, input fields that show Persian and Arabic shaped, and picture
// buttons. Every caption is a language key, translated when the screen is built.

#include <functional>
#include <string>

#include "engine/core/math.h"

namespace engine {
class Button;
class InputField;
class Object;
class Text;
} // namespace engine

// A screen canvas with the cream background and a teal band holding the title key's text.
engine::Object& account_screen(const std::string& titleKey);
// A card centred horizontally, its centre `y` units above the screen's centre.
engine::Object& account_card(const std::string& name, engine::Object& parent, float y, engine::Vec2 size);
// A translated label centred on its parent at height `y` from the parent's centre.
engine::Text& key_label(engine::Object& parent, const std::string& name, const std::string& key, float y,
                        engine::Vec2 size, int fontSize);
enum class FieldKind { Text, Password };
engine::InputField& key_field(engine::Object& parent, const std::string& name, const std::string& placeholderKey,
                              float y, FieldKind kind = FieldKind::Text);
// Sets the largest font size from `largest` down to `smallest` at which the label's text fits its
// width on one line; at the smallest it wraps. Long translations then never fill or spill over
// their buttons.
void fit_caption(engine::Text& label, int largest, int smallest);
// A picture button with a translated caption fitted to the button, bound to `action` after the
// click sound.
engine::Button& key_button(engine::Object& parent, const std::string& name, const std::string& key,
                           engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, engine::Color tint,
                           std::function<void()> action);
