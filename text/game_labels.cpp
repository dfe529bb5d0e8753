/*
 * Looks up a label by number and language, shapes it when the language is Persian, and writes it
 * to the text component beside the label. The language index is process-wide and mirrored in the
 * preferences. Changing it sets a flag that the next update turns into one scene reload, after
 * which starting components read the stored choice and fill their texts again.
 */
#include "text/game_labels.h"

#include "core/core_services.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/services/prefs.h"
#include "engine/ui/text.h"
#include "text/persian_shaper.h"

namespace booklabels {

namespace {

constexpr const char* kLanguageKey = "Language";
constexpr int kPersian = 2;

// The width limits Persian only; English and Turkish text passes through unwrapped.
std::string shown(const std::string& text, int charsPerLine, bool persian)
{
    return persian ? PersianShaper::Fix(text, charsPerLine) : text;
}

void put(const engine::Component& c, const std::string& text)
{
    if (auto* label = c.get_component<engine::Text>())
        label->set_text_utf8(text);
}

// A label or language index outside the table is a set-up error; it shows nothing.
const std::string* table_text(int label, int language)
{
    // Negatives are refused here, before the casts to an unsigned index below.
    if (label < 0 || label >= static_cast<int>(Strings::StringsArr.size()) || language < 0 || language > 2)
        return nullptr;
    return &Strings::StringsArr[static_cast<std::size_t>(label)].Values[static_cast<std::size_t>(language)];
}

} // namespace

ProcessWide<int> Strings::LanguageInd{kPersian};
ProcessWide<bool> Strings::DoReset{false};
const std::array<StringEntry, 6> Strings::StringsArr = {{
    {{"Brisca Studio", "Brisca Studio", "استودیو بریسکا"}},
    {{"English", "English", "English"}},
    {{"Updating", "Updating", "در حال بروزرسانی امتیازات"}},
    {{"Updated", "Updated", "امتیازات بروزرسانی شدند"}},
    {{"Error on update", "Error on update", "خطا در بروزرسانی امتیازات"}},
    {{"Main Menu", "Ana Menu", "منوی اصلی"}},
}};

std::string Strings::GetString(int index, int charsPerLine)
{
    engine::log_info("Lang2:" + std::to_string(LanguageInd));
    const std::string* text = table_text(index, LanguageInd);
    if (!text) {
        engine::log_error("no label " + std::to_string(index) + " in language " + std::to_string(LanguageInd));
        return {};
    }
    return shown(*text, charsPerLine, LanguageInd == kPersian);
}

void Strings::SetLang(int index)
{
    engine::log_info("1");
    // Must compare before the assignment below: choosing 1 while 2 is current requests a reload,
    // choosing 2 again does not.
    DoReset = index != LanguageInd;
    LanguageInd = index;
    // Strings components reread this value on waking, so without the write a reload would bring
    // back the earlier language.
    active_prefs().set_int(kLanguageKey, index);
    engine::log_info("2");
}

void Strings::awake() { LanguageInd = active_prefs().get_int(kLanguageKey, 0); }

void Strings::start()
{
    LanguageInd = active_prefs().get_int(kLanguageKey, 0);
    // A stored -1 becomes English; other values outside the table stay and are refused at lookup.
    if (LanguageInd == -1)
        LanguageInd = 0;
}

void Strings::update()
{
    if (DoReset)
        start_routine(ResetLevel());
}

engine::Routine Strings::ResetLevel()
{
    // Cleared at once, so several Strings components start one reload between them.
    DoReset = false;
    co_await engine::EndOfFrame{};
    engine::Engine::current().reload_scene();
}

void SetLabel::on_enable() { put(*this, Strings::GetString(WhatLabel, CharPerLine)); }

void SetFarsiLabel::on_enable()
{
    // A bad index leaves the text as it was, whereas SetLabel writes an empty string.
    if (const std::string* text = table_text(WhatLabel, kPersian))
        put(*this, PersianShaper::Fix(*text, CharPerLine));
}

void MultiLanText::start()
{
    const int index = Strings::LanguageInd;
    // The limit is this component's own list, which may hold fewer than three texts.
    if (index < 0 || index >= static_cast<int>(Texts.size())) {
        engine::log_error("'" + object().name() + "' has no text for language " + std::to_string(index));
        return;
    }
    put(*this, shown(Texts[static_cast<std::size_t>(index)], 1000, index == kPersian));
}

} // namespace booklabels
