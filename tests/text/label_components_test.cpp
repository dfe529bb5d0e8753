/*
 * Puts label components on text objects and checks the text or font they end up with under
 * different language states. The book labels follow the stored "Language" value through a Strings
 * component, while TextTranslator and FontSetter follow Zomiq::SetLang. Some results are read as
 * soon as the object is activated, others after engine frames have run. Expected shaped texts are
 * computed with the shapers themselves, so these tests pin which entry and shaper a label uses,
 * not the letter forms.
 */
#include <functional>

#include "core/core_fixture.h"
#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/utf.h"
#include "engine/ui/text.h"
#include "text/arabic_shaper.h"
#include "text/game_labels.h"
#include "text/persian_shaper.h"
#include "text/platform_texts.h"
#include "text/text_shaper_hooks.h"

namespace {

using booklabels::MultiLanText;
using booklabels::SetFarsiLabel;
using booklabels::SetLabel;
using Strings = booklabels::Strings;

class LabelComponentsTest : public CoreTest {
protected:
    LabelComponentsTest()
    {
        CoreServices::get().content_dir = STORYBOOK_CONTENT_DIR;
        install_text_shapers();
        engine_.register_scene("labels", [this](engine::Scene&) {
            ++builds;
            // Calling an empty std::function throws, so a test that sets no build gets an empty
            // scene that is still counted.
            if (build)
                build();
        });
    }

    // A text object with component T, set up before it wakes.
    template <class T>
    T& labelled(const std::string& text, std::function<void(T&)> setup = {})
    {
        engine::Object& o = engine::create_object("label");
        o.set_active(false);
        o.add_component<engine::Text>().set_text_utf8(text);
        T& c = o.add_component<T>();
        if (setup)
            setup(c);
        o.set_active(true);
        return c;
    }
    // Reads the Text on the same object as c, so c's object must have one; labelled() adds it
    // before T.
    std::string shown(const engine::Component& c) { return engine::to_utf8(c.get_component<engine::Text>()->text()); }
    void step(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            engine_.step(1.0 / 60);
    }

    engine::Engine engine_;
    int builds = 0;
    std::function<void()> build;
};

TEST_F(LabelComponentsTest, TheBookTableFollowsTheStoredLanguage)
{
    engine::create_object("strings").add_component<Strings>();
    // No step() comes before the check, so the label must have its text by the time
    // set_active(true) returns.
    auto& label = labelled<SetLabel>("", [](SetLabel& l) { l.WhatLabel = 5; });
    EXPECT_EQ(shown(label), "Main Menu");
    store.set_int("Language", 1);
    engine::create_object("strings").add_component<Strings>();
    EXPECT_EQ(shown(labelled<SetLabel>("", [](SetLabel& l) { l.WhatLabel = 5; })), "Ana Menu");
}

TEST_F(LabelComponentsTest, WithoutAStringsComponentTheTableStaysPersian)
{
    // The three entries differ, so the result shows that index 2 was used although nothing
    // selected a language.
    auto& text = labelled<MultiLanText>("", [](MultiLanText& t) { t.Texts = {"one", "bir", "یک دو"}; });
    step();
    EXPECT_EQ(shown(text), PersianShaper::Fix("یک دو", 1000));
    auto& farsi = labelled<SetFarsiLabel>("", [](SetFarsiLabel& l) { l.WhatLabel = 2; });
    EXPECT_EQ(shown(farsi), PersianShaper::Fix("در حال بروزرسانی امتیازات", 100));
}

TEST_F(LabelComponentsTest, AChangedLanguageReloadsTheSceneOnce)
{
    store.set_int("Language", 1);
    // Two Strings components see the same change, yet builds may only go from 1 to 2, not to 3.
    build = [] {
        engine::create_object("a").add_component<Strings>();
        engine::create_object("b").add_component<Strings>();
    };
    engine_.load_scene("labels");
    step(2);
    ASSERT_EQ(builds, 1);
    // Language 1 is already in force, so setting it again must not reload; the three frames give
    // an unwanted reload time to show up.
    Strings::SetLang(1);
    step(3);
    EXPECT_EQ(builds, 1);
    Strings::SetLang(0);
    step(3);
    EXPECT_EQ(builds, 2);
    // The fallback -5 differs from 0, so a key that was never written cannot pass as stored
    // English.
    EXPECT_EQ(store.get_int("Language", -5), 0);
}

TEST_F(LabelComponentsTest, AStoredMinusOneBecomesEnglishWhenTheTableStarts)
{
    store.set_int("Language", -1);
    engine::create_object("strings").add_component<Strings>();
    // Adding the component only copies the stored -1; the change to 0 comes with the first frame.
    EXPECT_EQ(Strings::LanguageInd, -1);
    step();
    EXPECT_EQ(Strings::LanguageInd, 0);
}

TEST_F(LabelComponentsTest, TranslatingTextsLookUpTheirKeyAndShapeIt)
{
    Zomiq::LoadLanguageFiles();
    struct Case {
        int language;
        std::string key;
        std::string expected;
    };
    // The language must be 1 before the lookup below, which supplies the expected text for the
    // second case.
    Zomiq::SetLang(1);
    const std::string persian = ArabicShaper::ShapeText(Zomiq::GetFromLangFile("ConnectionFailed", true));
    const Case cases[] = {
        {0, "ConnectionFailed", "Connection failed"},
        {1, "ConnectionFailed", persian},
        {0, "NoSuchKey", "NoSuchKey"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Zomiq::SetLang(c.language);
        auto& own = labelled<TextTranslator>(c.key);
        // A CurrentText set beforehand wins over the label's own text, so "ignored" must never be
        // looked up.
        auto& given = labelled<TextTranslator>("ignored", [&c](TextTranslator& t) { t.CurrentText = c.key; });
        step();
        EXPECT_EQ(shown(own), c.expected);
        EXPECT_EQ(shown(given), c.expected);
    }
}

TEST_F(LabelComponentsTest, FontsFollowTheLanguageIndex)
{
    Zomiq::LoadLanguageFiles();
    const auto& core = ZomiqCore::get();
    auto& translator = labelled<TextTranslator>("x");
    auto& setter = labelled<FontSetter>("x");
    // Taken before the first frame, so the later comparison shows that the frame left the font
    // alone.
    const std::string before = setter.get_component<engine::Text>()->font();
    step();
    // No language yet: the translator takes the Latin font, the setter sets none.
    EXPECT_EQ(translator.get_component<engine::Text>()->font(), core.latinFont);
    EXPECT_EQ(setter.get_component<engine::Text>()->font(), before);
    Zomiq::SetLang(1);
    auto& persian = labelled<FontSetter>("x");
    step();
    EXPECT_EQ(persian.get_component<engine::Text>()->font(), core.arabicScriptFont);
}

TEST_F(LabelComponentsTest, FixTextReordersEvenLatinWords)
{
    auto& fixed = labelled<FixText>("good day");
    // Fix puts a blank at each end of a line that fits, so "good day" becomes " good day ".
    EXPECT_EQ(shown(fixed), engine::to_utf8(PersianShaper::Fix(u"good day", 100)));
}

} // namespace
