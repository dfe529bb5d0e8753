#pragma once
// How the platform's screens put texts on labels: a language key through the facade's
// translation, or a text that is already shaped, each with the current language's font and
// direction. Also the input-field lookup by child name that the account screens share.

#include <string>

namespace engine {
class Object;
class Text;
class InputField;
} // namespace engine

// Persian and Arabic read right to left.
bool right_to_left_language();
// The key's text in the current language (the key itself when no table has it).
void show_key(engine::Text* label, const std::string& key);
// A text shaped already (or plain Latin), on the label in the current language's direction.
void show_text(engine::Text* label, const std::string& text);
// Keeps a caption that fills its parent `inset` clear of the parent's left and right sides and
// lets it shrink, down to `smallest`, until its lines fit its rect: the text's own best fit, so
// the size drawn and the size measured are one.
void fit_caption_inside(engine::Text& label, float inset, int smallest);
// The input field on the named child of `panel`; null when there is none.
engine::InputField* find_field(engine::Object* panel, const std::string& name);
// The field's text as UTF-8; empty for a missing field.
std::string field_text(engine::Object* panel, const std::string& name);
// Turns a row laid out for left-to-right reading into its mirror image when the current
// language reads right to left (engine::mirror_horizontally). Every right-to-left row of the
// platform's screens turns here.
void mirror_for_language(engine::Object& row);
