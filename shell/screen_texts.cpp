/*
 * Puts translated or ready-made texts on labels and reads input fields by child name. Text
 * direction and row mirroring both follow right_to_left_language(), so they agree for a given
 * language.
 */
#include "shell/screen_texts.h"

#include "core/language_script.h"
#include "core/zomiq.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/input_field.h"
#include "engine/ui/mirror.h"
#include "engine/ui/text.h"

bool right_to_left_language() { return arabic_script_language(Zomiq::GetLangCode()); }

void show_text(engine::Text* label, const std::string& text)
{
    if (!label)
        return;
    (void)Zomiq::FixFarsi("", 0, label);
    // Set for both directions, so a reused label does not keep the previous language's.
    label->set_direction(right_to_left_language() ? engine::TextDirection::RightToLeft
                                                  : engine::TextDirection::LeftToRight);
    label->set_text_utf8(text);
}

void show_key(engine::Text* label, const std::string& key) { show_text(label, Zomiq::translate(key)); }

void fit_caption_inside(engine::Text& label, float inset, int smallest)
{
    engine::RectTransform& t = label.transform();
    t.stretch_to_parent();
    // Offsets count from the stretched edges: an inset of 12 in a parent 200 wide leaves 176.
    t.set_offset_min({inset, 0});
    t.set_offset_max({-inset, 0});
    label.set_best_fit(smallest);
}

engine::InputField* find_field(engine::Object* panel, const std::string& name)
{
    if (!panel)
        return nullptr;
    engine::Object* child = panel->find_child(name);
    return child ? child->get_component<engine::InputField>() : nullptr;
}

std::string field_text(engine::Object* panel, const std::string& name)
{
    const engine::InputField* field = find_field(panel, name);
    // A missing panel, child or field reads the same as an empty one; callers needing the
    // difference use find_field().
    return field ? field->text_utf8() : std::string();
}

void mirror_for_language(engine::Object& row)
{
    if (right_to_left_language())
        engine::mirror_horizontally(row);
}
