#pragma once
// Shows what is typed into a field by its script, whatever the interface language: Arabic-script
// text shaped and in visual order (ArabicShaper), with the caret at its place in it; any other
// text as typed. Passwords stay stars.

namespace engine {
class InputField;
}

void show_typed_by_script(engine::InputField& field);
