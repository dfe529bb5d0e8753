/*
 * The field gets a function that builds the shown text and its caret table from the typed text,
 * which stays unchanged.
 */
#include "text/typed_text.h"

#include <algorithm>
#include <numeric>

#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "text/arabic_shaper.h"

void show_typed_by_script(engine::InputField& field)
{
    field.display_with_caret = [](const std::u16string& typed) {
        engine::ShownText shown;
        if (std::none_of(typed.begin(), typed.end(), [](char16_t c) { return ArabicShaper::IsArabicScript(c); })) {
            shown.text = typed;
            // The caret can also stand after the last unit, hence one extra slot: "abc" gives 0,
            // 1, 2, 3 and empty text gives 0.
            shown.caret_slots.resize(typed.size() + 1);
            std::iota(shown.caret_slots.begin(), shown.caret_slots.end(), std::size_t{0});
            return shown;
        }
        ShapedLine shaped = ArabicShaper::ShapeTyped(typed);
        shown.text = std::move(shaped.text);
        shown.caret_slots = std::move(shaped.caret_slots);
        return shown;
    };
}
