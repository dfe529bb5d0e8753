/*
 * Answers the platform's language, text and event calls from stored settings and the tables in
 * ZomiqCore. The language index ties them together: SetLang stores it, GetLang reads it back,
 * GetLangCode turns it into a code, and FixFarsi decides by that code whether to shape text.
 * Without prefs, language changes and events are dropped quietly.
 */
#include "book/platform_calls.h"

#include "core/core_services.h"
#include "core/event_count_queue.h"
#include "core/safe_var.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/log.h"
#include "text/arabic_shaper.h"
#include "text/persian_shaper.h"

namespace {

constexpr const char* kLangKey = "ZQDefaultLang";

// Returning a pointer lets callers tell a missing key, nullptr, from a text that is present but
// empty. It points into the table, so it must not outlive the entry.
const std::string* find_text(const std::map<std::string, std::string>& table, const std::string& key)
{
    auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

} // namespace

void ZomiqCalls::init() { Zomiq::init(); }

void ZomiqCalls::LoadScene(const std::string& sceneName) { Zomiq::LoadScene(sceneName); }

int ZomiqCalls::GetLang()
{
    // Having no prefs looks the same to callers as having no language stored: both give -1.
    if (!has_active_prefs())
        return -1;
    return SafeVar::GetInt(kLangKey, -1);
}

void ZomiqCalls::SetLang(int index)
{
    if (index == -1 || !has_active_prefs())
        return;
    SafeVar::SetInt(kLangKey, index);
    ZomiqCore& core = ZomiqCore::get();
    // The index is already stored by now, whatever the lists hold; each current language changes
    // only if its own list is long enough. With four game and two platform languages, index 3
    // changes only the game language.
    if (index >= 0 && static_cast<std::size_t>(index) < core.gameLanguages.size())
        core.currentGameLanguage = core.gameLanguages[static_cast<std::size_t>(index)];
    if (index >= 0 && static_cast<std::size_t>(index) < core.platformLanguages.size())
        core.currentPlatformLanguage = core.platformLanguages[static_cast<std::size_t>(index)];
}

std::string ZomiqCalls::GetLangCode()
{
    int index = GetLang();
    // Catches both -1 and an index past the table, so callers get a usable code in either case.
    if (index < 0 || static_cast<std::size_t>(index) >= kLanguageCodes.size())
        return "en";
    return kLanguageCodes[static_cast<std::size_t>(index)];
}

std::string ZomiqCalls::GetFromLangFile(const std::string& key, bool checkZomiqLangFirst)
{
    const ZomiqCore& core = ZomiqCore::get();
    // The flag sets only the order of search; both tables are tried, and a key found in both takes
    // its text from the first.
    const auto& first = checkZomiqLangFirst ? core.platformTexts : core.gameTexts;
    const auto& second = checkZomiqLangFirst ? core.gameTexts : core.platformTexts;
    if (const std::string* t = find_text(first, key))
        return *t;
    if (const std::string* t = find_text(second, key))
        return *t;
    // A key found in neither table comes back unchanged, which makes the gap show in the result.
    return key;
}

std::string ZomiqCalls::FixFarsi(const std::string& text, int width)
{
    if (GetLangCode() != "fa")
        return text;
    // A width of 0 takes the shaper that has no width argument; any other value is passed on to
    // PersianShaper.
    return width == 0 ? ArabicShaper::ShapeText(std::string_view(text)) : PersianShaper::Fix(std::string_view(text), width);
}

void ZomiqCalls::countEvent(const std::string& name, float amount)
{
    if (!has_active_prefs())
        return;
    if (auto counted = EventCountQueue::AddEventCount(name, amount); !counted)
        engine::log_warning("event not counted: " + counted.error().message);
}

// The wallet bar, the sync and the ads arrive with the overlay and the request code; until
// then there is nothing to hide, send or fetch.
void ZomiqCalls::HideUserWallet() { ZomiqCore::get().isWalletShown = false; }

void ZomiqCalls::Sync(SyncCallback, bool, bool) { engine::log_info("sync asked for"); }

// No callback is run, here or in Sync, so a caller must not wait for an answer.
void ZomiqCalls::LoadAds(int, SuccessCallback, FailCallback, bool) {}

bool ZomiqCalls::ShowLogo() { return ZomiqCore::get().ShowLogo; }
