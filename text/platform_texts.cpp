/*
 * Each component works on the engine::Text that get_component finds and does nothing when there is
 * none.
 */
#include "text/platform_texts.h"

#include "core/zomiq.h"
#include "engine/core/utf.h"
#include "engine/ui/text.h"
#include "text/persian_shaper.h"

void TextTranslator::FixFont()
{
    // FixFarsi sets a label's font by the same rule; the empty text it shapes is dropped.
    if (auto* label = get_component<engine::Text>())
        Zomiq::FixFarsi("", 0, label);
}

void TextTranslator::start()
{
    FixFont();
    auto* label = get_component<engine::Text>();
    if (!label)
        return;
    // Read before the label is overwritten below: with CurrentText empty, a second run would take
    // the shaped translation as its key.
    const std::string key = CurrentText.empty() ? engine::to_utf8(label->text()) : CurrentText;
    // No label is passed, because FixFont has already set the font.
    label->set_text_utf8(Zomiq::FixFarsi(Zomiq::GetFromLangFile(key, checkZomiqLangFirst), 0, nullptr));
}

void FontSetter::start()
{
    auto* label = get_component<engine::Text>();
    if (!label)
        return;
    if (auto font = Zomiq::GetFont())
        label->set_font(*font);
}

void FixText::awake()
{
    if (auto* label = get_component<engine::Text>())
        label->set_text(PersianShaper::Fix(label->text(), 100));
}
