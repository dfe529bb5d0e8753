/*
 * Tests how texts are found, shaped and given a font for the chosen language. The fixture writes
 * small language files to a temporary content directory; LoadLanguageFiles turns them into a
 * platform list and a game list, and SetLang picks one index in both. After that translate looks
 * up a code in the chosen tables and shapes the result for Arabic-script languages. Files must
 * therefore be written before load(), and load() must come before SetLang.
 */
#include <memory>

#include "core/core_fixture.h"
#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/files.h"
#include "engine/ui/text.h"
#include "text/arabic_shaper.h"
#include "text/persian_shaper.h"
#include "text/text_shaper_hooks.h"

namespace {

// Joins the JSON by hand and escapes nothing, so names and texts must not contain quotes or
// backslashes.
std::string language_file(const std::string& name, const std::string& code,
                          const std::vector<std::pair<std::string, std::string>>& texts)
{
    std::string strings;
    for (const auto& [c, t] : texts)
        strings += std::string(strings.empty() ? "" : ",") + R"({"code":")" + c + R"(","text":")" + t + R"("})";
    return R"({"language":{"lang":")" + name + R"(","lang_code":")" + code + R"(","strings":[)" + strings + "]}}";
}

const std::string kPersianText = "سلام دوست خوب من";

class LanguagesTest : public CoreTest {
protected:
    // Connects the shapers from which the expected values below are computed.
    LanguagesTest() { install_text_shapers(); }

    void write(const std::string& path, const std::string& text)
    {
        const auto file = dir / "content" / (path + ".json");
        ASSERT_TRUE(engine::make_folders(file.parent_path()));
        ASSERT_TRUE(engine::write_file_atomic(file, text));
    }
    // Writes both files of a language; the game file holds "shared" and "game_only".
    void write_language(const std::string& code)
    {
        // "shared" stands in both files with different texts, which shows a test which table
        // answered. "greeting" is in the platform file only, and is Persian for "fa" and "ar".
        write("ZomiqLangs/lang_" + code,
              language_file(code + "-name", code,
                            {{"shared", "platform " + code}, {"greeting", code == "fa" || code == "ar" ? kPersianText : "hello"}}));
        write("ZomiqGameLangs/lang_" + code,
              language_file(code + "-name", code, {{"shared", "game " + code}, {"game_only", "from the game"}}));
    }
    void write_all()
    {
        for (const char* code : kLanguageCodes)
            write_language(code);
    }
    void load()
    {
        Zomiq::LoadLanguageFiles();
    }
};

TEST_F(LanguagesTest, ThePlatformTableComesFirstUnlessTheGameIsAskedFirst)
{
    write_all();
    load();
    Zomiq::SetLang(2);
    EXPECT_EQ(Zomiq::GetLangCode(), "tr");
    EXPECT_EQ(Zomiq::translate("shared"), "platform tr");
    EXPECT_EQ(Zomiq::GetFromLangFileZomiq("shared"), "platform tr");
    EXPECT_EQ(Zomiq::GetFromLangFile("shared", true), "platform tr");
    // false asks the game table first. Whichever is first, the other is tried next, and a code
    // found in neither comes back as it was given.
    EXPECT_EQ(Zomiq::GetFromLangFile("shared", false), "game tr");
    EXPECT_EQ(Zomiq::translate("game_only"), "from the game");
    EXPECT_EQ(Zomiq::translate("missing"), "missing");
    EXPECT_EQ(Zomiq::GetFromLangFile("missing", false), "missing");
}

TEST_F(LanguagesTest, ArabicScriptLanguagesAreShapedForTheWidthAsked)
{
    write_all();
    load();
    struct Case {
        int language;
        int width;
        std::string expected;
    };
    // Width 0 goes through ArabicShaper and width 20 through PersianShaper with that width. For
    // English the width makes no difference.
    const Case cases[] = {
        {1, 0, ArabicShaper::ShapeText(kPersianText)},
        {1, 20, PersianShaper::Fix(kPersianText, 20)},
        {3, 0, ArabicShaper::ShapeText(kPersianText)},
        {0, 0, "hello"},
        {0, 20, "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << " width " << c.width);
        Zomiq::SetLang(c.language);
        EXPECT_EQ(Zomiq::translate("greeting", c.width), c.expected);
    }
    Zomiq::SetLang(1);
    // A text that is no known code comes back as itself, but still shaped for the language.
    EXPECT_EQ(Zomiq::translate(kPersianText), ArabicShaper::ShapeText(kPersianText));
    EXPECT_EQ(Zomiq::FixFarsi(kPersianText, 20), PersianShaper::Fix(kPersianText, 20));
}

TEST_F(LanguagesTest, BeforeAnyChoiceTextsComeBackUnchanged)
{
    write_all();
    load();
    // GetLang gives -1 while nothing has been chosen, and handing that back to SetLang must not
    // count as a choice.
    Zomiq::SetLang(Zomiq::GetLang());
    EXPECT_EQ(Zomiq::GetLang(), -1);
    EXPECT_EQ(Zomiq::GetLangCode(), "");
    EXPECT_EQ(Zomiq::translate("greeting"), "greeting");
    EXPECT_EQ(Zomiq::FixFarsi(kPersianText), kPersianText);
    EXPECT_FALSE(Zomiq::GetFont());
}

TEST_F(LanguagesTest, MinusOneStoresNothingAndAnIndexBeyondTheListIsStoredOnly)
{
    write_all();
    load();
    Zomiq::SetLang(-1);
    EXPECT_FALSE(store.has_key("ZQDefaultLang"));
    Zomiq::SetLang(0);
    // 9 is past the end of the list, so only the stored number changes. The tables of language 0
    // stay in use, which is why the code is still "en", while GetFont goes by the stored 9 and
    // finds none.
    Zomiq::SetLang(9);
    EXPECT_EQ(Zomiq::GetLang(), 9);
    EXPECT_EQ(Zomiq::GetLangCode(), "en");
    EXPECT_EQ(Zomiq::translate("shared"), "platform en");
    EXPECT_FALSE(Zomiq::GetFont());
}

TEST_F(LanguagesTest, AMissingMiddleFileMovesTheLaterLanguagesUp)
{
    for (const char* code : {"en", "fa", "ar", "ch", "jp"})
        write_language(code);
    load();
    ASSERT_EQ(Zomiq::GetLanguages().size(), 5u);
    ASSERT_EQ(Zomiq::GetGameLanguages().size(), 5u);
    // Without "tr" the list runs en, fa, ar, ch, jp, so index 2 is now "ar".
    Zomiq::SetLang(2);
    EXPECT_EQ(Zomiq::GetLangCode(), "ar");
}

TEST_F(LanguagesTest, BadFilesAreLoggedAndSkippedWithTheIndicesKept)
{
    write_all();
    // A language whose platform file is bad drops out of both lists. One that lacks only its game
    // file, as "ar" and "ch" do here, keeps its place with an empty game table. Both lists are
    // then en, fa, ar, ch, jp, and index 4 still finds the game texts of "jp".
    write("ZomiqLangs/lang_tr", "{ not json");
    write("ZomiqGameLangs/lang_ar", "[1, 2]");
    std::remove((dir / "content" / "ZomiqGameLangs" / "lang_ch.json").c_str());
    std::vector<std::string> errors;
    const int listener = engine::add_log_listener([&errors](engine::LogLevel level, std::string_view line) {
        if (level >= engine::LogLevel::Error)
            errors.emplace_back(line);
    });
    load();
    // Removed before errors goes out of scope, as the listener holds a reference to it.
    engine::remove_log_listener(listener);
    EXPECT_EQ(errors.size(), 3u);
    ASSERT_EQ(Zomiq::GetLanguages().size(), 5u);
    ASSERT_EQ(Zomiq::GetGameLanguages().size(), 5u);
    Zomiq::SetLang(2);
    EXPECT_EQ(Zomiq::GetLangCode(), "ar");
    EXPECT_EQ(Zomiq::translate("game_only"), "game_only");
    Zomiq::SetLang(3);
    EXPECT_EQ(Zomiq::GetLangCode(), "ch");
    EXPECT_EQ(Zomiq::translate("shared"), "platform ch");
    Zomiq::SetLang(4);
    EXPECT_EQ(Zomiq::translate("game_only"), "from the game");
}

TEST_F(LanguagesTest, ARepeatedCodeKeepsTheEntriesBeforeIt)
{
    write_all();
    write("ZomiqLangs/lang_tr", language_file("tr", "tr", {{"a", "1"}, {"b", "2"}, {"a", "3"}, {"c", "4"}}));
    load();
    // English is chosen first so that a game table is already in place when "tr" fails to load
    // fully.
    Zomiq::SetLang(0);
    Zomiq::SetLang(2);
    EXPECT_EQ(Zomiq::translate("a"), "1");
    EXPECT_EQ(Zomiq::translate("b"), "2");
    // Reading stops at the second "a", so "c" after it was not taken in and comes back as its own
    // code.
    EXPECT_EQ(Zomiq::translate("c"), "c");
    // The game table stays that of the language before.
    EXPECT_EQ(Zomiq::GetFromLangFile("shared", false), "game en");
}

TEST_F(LanguagesTest, LabelsGetTheFontOfTheirScript)
{
    write_all();
    load();
    // Built before the label, which is created inside it.
    engine::Engine engine_instance;
    engine::Text& label = engine::create_object("label").add_component<engine::Text>();
    const auto& core = ZomiqCore::get();
    struct Case {
        int language;
        std::string label_font;
        std::optional<std::string> font;
    };
    // The label always gets a font that fits the script, but GetFont names one only for languages
    // 0, 1 and 3. For 2 and 4 it gives nothing.
    const Case cases[] = {
        {0, core.latinFont, core.latinFont},
        {1, core.arabicScriptFont, core.arabicScriptFont},
        {2, core.latinFont, std::nullopt},
        {3, core.arabicScriptFont, core.arabicScriptFont},
        {4, core.latinFont, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Zomiq::SetLang(c.language);
        // One call does two things: it returns the shaped text and sets the font on the label
        // passed in.
        EXPECT_EQ(Zomiq::FixFarsi("x", 0, &label), c.language == 1 || c.language == 3 ? ArabicShaper::ShapeText("x") : "x");
        EXPECT_EQ(label.font(), c.label_font);
        EXPECT_EQ(Zomiq::GetFont(), c.font);
    }
}

} // namespace
