/*
 * Loads the language files into two parallel lists, one for the platform and one for the game,
 * switches the current language by index and looks up texts by key. LoadLanguageFiles has to run
 * before SetLang, which can only pick from the lists it filled. SetLang then builds two lookup
 * tables, and translate and GetFromLangFile read those tables, not the files. The shared state
 * sits in ZomiqCore; the chosen index is stored through SafeVar.
 */
#include "core/zomiq.h"

#include "core/core_services.h"
#include "core/language_script.h"
#include "core/safe_var.h"
#include "core/zomiq_core.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"

namespace {

constexpr const char* kLanguageKey = "ZQDefaultLang";

// Zero charsPerLine asks for a single line; any other value asks for wrapping. The two shapers do
// not stand in for each other: if only shape_line is installed, a call with 20 characters per line
// still returns the text unshaped, with a warning.
std::string shape(const std::string& text, int charsPerLine)
{
    const CoreServices& services = CoreServices::get();
    if (charsPerLine != 0 && services.shape_wrapped)
        return services.shape_wrapped(text, charsPerLine);
    if (charsPerLine == 0 && services.shape_line)
        return services.shape_line(text);
    engine::log_warning("no text shaper is installed; an Arabic-script text is shown unshaped");
    return text;
}

std::optional<Language_model> parse_language(const std::optional<std::string>& text, const std::string& resource)
{
    // An absent text gives no log line here, because LoadLanguageFiles decides whether a missing
    // file is an error. Only text that fails to parse is reported by this function.
    if (!text)
        return std::nullopt;
    auto parsed = engine::parse_json<Language_model>(*text);
    if (!parsed) {
        engine::log_error("language file " + resource + " is not a language file (" + parsed.error().message +
                          "); skipped");
        return std::nullopt;
    }
    return std::move(*parsed);
}

// Fills `table` from the language's texts in file order; a repeated code ends the filling there,
// keeping the entries before it.
bool fill_table(std::map<std::string, std::string>& table, const Language_model& language)
{
    table.clear();
    // emplace never overwrites, so the codes a, b, a, c leave a table of a and b, with the first
    // text of a, and the result is false.
    for (const auto& entry : language.language.strings)
        if (!table.emplace(entry.code, entry.text).second)
            return false;
    return true;
}

// Returns a pointer so that a missing key (null) differs from a key whose text is empty. It points
// into the table, so it must not be kept across a SetLang, which clears the tables.
const std::string* find_text(const std::map<std::string, std::string>& table, const std::string& key)
{
    auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

} // namespace

void Zomiq::LoadLanguageFiles()
{
    ZomiqCore& core = ZomiqCore::get();
    // Emptying both lists first lets the load run again without doubling the languages.
    core.platformLanguages.clear();
    core.gameLanguages.clear();
    for (std::size_t i = 0; i < kLanguageCodes.size(); ++i) {
        const std::string code = kLanguageCodes[i];
        const std::string platform_path = std::string(kPlatformLanguagePrefix) + code;
        const std::string game_path = std::string(kGameLanguagePrefix) + code;
        // A language whose platform file is absent or malformed is left out of both lists. Indices
        // therefore count loaded languages, not positions in kLanguageCodes: if the second of
        // three codes fails, the third gets index 1.
        auto platform = parse_language(core.languageFiles[i].platform, platform_path);
        if (!platform)
            continue;
        auto game = parse_language(core.languageFiles[i].game, game_path);
        if (!game) {
            // Only an absent game file is logged here; a malformed one has already been reported
            // by parse_language.
            if (!core.languageFiles[i].game)
                engine::log_error("language file " + game_path + " is missing beside " + platform_path);
            // An empty game table keeps the game list at the same indices as the platform list.
            game = Language_model{};
            game->language.lang = platform->language.lang;
            game->language.lang_code = platform->language.lang_code;
        }
        core.platformLanguages.push_back(std::move(*platform));
        core.gameLanguages.push_back(std::move(*game));
    }
}

void Zomiq::SetLang(int index)
{
    // GetLang returns -1 when no language has been stored, so passing its result straight back in
    // on a first run changes nothing.
    if (index == -1)
        return;
    SafeVar::SetInt(kLanguageKey, index);
    ZomiqCore& core = ZomiqCore::get();
    const auto at = static_cast<std::size_t>(index);
    if (index < 0 || at >= core.platformLanguages.size())
        return;
    core.currentPlatformLanguage = core.platformLanguages[at];
    if (!fill_table(core.platformTexts, core.platformLanguages[at]))
        return;
    if (at >= core.gameLanguages.size())
        return;
    core.currentGameLanguage = core.gameLanguages[at];
    fill_table(core.gameTexts, core.gameLanguages[at]);
}

int Zomiq::GetLang() { return SafeVar::GetInt(kLanguageKey, -1); }

// Gives an empty string until SetLang has picked a language that is in the list.
std::string Zomiq::GetLangCode()
{
    const auto& current = ZomiqCore::get().currentPlatformLanguage;
    return current ? current->language.lang_code : std::string();
}

const std::vector<Language_model>& Zomiq::GetLanguages() { return ZomiqCore::get().platformLanguages; }

const std::vector<Language_model>& Zomiq::GetGameLanguages() { return ZomiqCore::get().gameLanguages; }

// Platform texts win over game texts with the same key. A key in neither table is treated as the
// text itself and goes through FixFarsi, so it is shaped too when the current language uses Arabic
// script.
std::string Zomiq::translate(const std::string& key, int charsPerLine)
{
    const ZomiqCore& core = ZomiqCore::get();
    const std::string* text = find_text(core.platformTexts, key);
    if (!text)
        text = find_text(core.gameTexts, key);
    if (!text)
        return FixFarsi(key, charsPerLine, nullptr);
    // The renderer draws left to right and knows no joining forms, so unshaped Arabic script
    // shows as separate letters in reverse order.
    if (!arabic_script_language(GetLangCode()))
        return *text;
    return shape(*text, charsPerLine);
}

// Returns the stored text as it is, without the shaping that translate applies. platformFirst only
// sets the order: both tables are searched either way, and a key found in neither comes back
// unchanged.
std::string Zomiq::GetFromLangFile(const std::string& key, bool platformFirst)
{
    const ZomiqCore& core = ZomiqCore::get();
    const auto& first = platformFirst ? core.platformTexts : core.gameTexts;
    const auto& second = platformFirst ? core.gameTexts : core.platformTexts;
    if (const std::string* text = find_text(first, key))
        return *text;
    if (const std::string* text = find_text(second, key))
        return *text;
    return key;
}

std::string Zomiq::GetFromLangFileZomiq(const std::string& key) { return GetFromLangFile(key, true); }

std::string Zomiq::FixFarsi(const std::string& text, int charsPerLine, engine::Text* label)
{
    const std::string code = GetLangCode();
    // The font is set for either kind of script, so a label that last showed Arabic script gets
    // the Latin font back after a language change. A null label skips this step and only the text
    // is handled.
    if (label) {
        const ZomiqCore& core = ZomiqCore::get();
        label->set_font(arabic_script_language(code) ? core.arabicScriptFont : core.latinFont);
    }
    if (!arabic_script_language(code))
        return text;
    return shape(text, charsPerLine);
}

// Index 0 gives the Latin font from the stored index alone, whatever language is current. For
// other indices, including -1, the current language decides, and a language without Arabic script
// gives no font at all, so callers have to handle an empty result.
std::optional<std::string> Zomiq::GetFont()
{
    const ZomiqCore& core = ZomiqCore::get();
    const int index = GetLang();
    if (index == 0)
        return core.latinFont;
    if (arabic_script_language(GetLangCode()))
        return core.arabicScriptFont;
    return std::nullopt;
}
