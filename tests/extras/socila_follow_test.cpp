// The menu greeting: which clip the menu's SocilaFollow plays for each stored language, what it
// does without a table or a clip, and that the real menu scenes carry one.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "book/all_lang_sounds.h"
#include "book/book_scenes.h"
#include "core/zomiq.h"
#include "engine/audio/audio_source.h"
#include "extras_fixture.h"

namespace {

engine::AudioClipPtr tone(const std::string& name)
{
    const std::vector<std::int16_t> samples(44100, 1000); // one second
    return *engine::AudioClip::from_samples(samples, 1, 44100, name);
}

// What the greeting object carries: a table (or none) and whether `audio` is set.
struct Greeter {
    bool table = true;
    bool withAudio = true;
    std::vector<AllLangSounds::LangSound> entries;
};

class GreetingTest : public ExtrasTest {
protected:
    // Loads a scene holding one greeting object built from `setup`; the clip its source plays,
    // nullptr when it plays nothing.
    engine::AudioClipPtr greeting_of(const Greeter& setup)
    {
        engine_->register_scene("start", [setup](engine::Scene&) {
            engine::Object& o = engine::create_object("Menu");
            if (setup.table)
                o.add_component<AllLangSounds>().allSounds = setup.entries;
            auto& source = o.add_component<engine::AudioSource>();
            auto& follow = o.add_component<SocilaFollow>();
            if (setup.withAudio)
                follow.audio = &source;
        });
        engine_->load_scene("start");
        frames(2);
        auto* source = engine_->find_object("Menu")->get_component<engine::AudioSource>();
        return source->is_playing() ? source->clip() : nullptr;
    }

    const engine::AudioClipPtr en = tone("en"), fa = tone("fa"), ar = tone("ar"), tr = tone("tr"),
                               second = tone("second");
    std::vector<AllLangSounds::LangSound> all() const
    {
        return {{"en", {{{}, en}, {{}, second}}}, {"fa", {{{}, fa}}}, {"tr", {{{}, tr}}}, {"ar", {{{}, ar}}}};
    }
};

TEST_F(GreetingTest, TheStoredLanguageChoosesTheFirstClipOfItsEntry)
{
    struct Case {
        int index;
        engine::AudioClipPtr played;
    };
    const Case cases[] = {{0, en}, {1, fa}, {2, tr}, {3, ar}, {-1, nullptr}, {4, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.index));
        SafeVar::SetInt("ZQDefaultLang", c.index);
        EXPECT_EQ(greeting_of({true, true, all()}), c.played);
    }
}

TEST_F(GreetingTest, WithoutAudioTableEntryOrClipItStaysSilent)
{
    SafeVar::SetInt("ZQDefaultLang", 0);
    struct Case {
        const char* what;
        Greeter setup;
    };
    const Case cases[] = {
        {"no audio", {true, false, all()}},
        {"no table", {false, true, {}}},
        {"no entry", {true, true, {{"fa", {{{}, fa}}}}}},
        {"two entries", {true, true, {{"en", {{{}, en}}}, {"en", {{{}, en}}}}}},
        {"no clips", {true, true, {{"en", {}}}}},
        {"first clip unset", {true, true, {{"en", {{{}, nullptr}, {{}, second}}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(greeting_of(c.setup), nullptr);
    }
}

TEST_F(GreetingTest, PlayGreetingTakesAnyCodeOfTheTable)
{
    SafeVar::SetInt("ZQDefaultLang", -1);
    ASSERT_EQ(greeting_of({true, true, all()}), nullptr);
    auto* menu = engine_->find_object("Menu");
    menu->get_component<SocilaFollow>()->PlayGreeting("tr");
    EXPECT_EQ(menu->get_component<engine::AudioSource>()->clip(), tr);
}

// The app's own "start" and "About", with the shipped greetings.
class MenuGreetingTest : public GreetingTest {
protected:
    MenuGreetingTest()
    {
        shelf = register_book_scenes(*engine_);
        attach_menu_greeting();
    }

    // Loads the scene; the name of the clip its greeting plays ("" for none) and whether an ad
    // overlay was asked for.
    std::pair<std::string, bool> visit(const char* scene)
    {
        engine_->load_scene(scene);
        frames(3);
        std::string clip;
        for (const char* root : {"Menu", "About"})
            if (auto* o = engine_->find_object(root))
                if (auto* source = o->get_component<engine::AudioSource>(); source && source->is_playing())
                    clip = source->clip()->name();
        const bool ad = engine_->find_object("AdCanvas(Clone)") != nullptr;
        if (auto* o = engine_->find_object("AdCanvas(Clone)"))
            engine_->destroy(*o);
        return {clip, ad};
    }
    std::vector<BookManifest> shelf;
};

TEST_F(MenuGreetingTest, EveryLoadGreetsAgainAndAboutNeverAsksForAnAd)
{
    SafeVar::SetString(RequestNames::SavedAdverstent, ads_json(1));
    SafeVar::SetInt("ZQDefaultLang", 2);
    engine_->step(400); // past the ad interval
    struct Case {
        const char* scene;
        bool ad;
    };
    const Case cases[] = {{"About", false}, {"start", true}, {"About", false}, {"start", false}, {"About", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const auto [clip, ad] = visit(c.scene);
        EXPECT_EQ(clip, "tr"); // the third language of the menu, Türkçe
        EXPECT_EQ(ad, c.ad);
    }
}

} // namespace
