/*
 * Checks the platform's sound sources, the language buttons, a grid that follows the screen's
 * shape and the doors on an odd screen width. Most tests start after Zomiq::init() and two frames,
 * by when the audio sources are registered in the core and the overlay exists. The last test sets
 * the screen size before that start and so uses a fixture of its own.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "shell/language_buttons.h"
#include "shell/message_canvas_controller.h"
#include "shell/shell_fixture.h"
#include "shell/zomiq_audio_controller.h"
#include "shell/zomiq_scene_loader.h"

namespace {

class SoundsAndButtonsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Zomiq::init();
        frames(2);
    }
};

TEST_F(SoundsAndButtonsTest, TheFourSourcesAreRegisteredWhenTheAudioStarts)
{
    EXPECT_TRUE(core().musicSource);
    EXPECT_TRUE(core().clickSource);
    EXPECT_TRUE(core().sceneLoadSource);
    EXPECT_TRUE(core().dialogSource);
    // An ASSERT, because two missing clips would compare equal on the next line.
    ASSERT_TRUE(core().defaultMusicClip);
    EXPECT_EQ(core().musicSource->clip(), core().defaultMusicClip);
}

TEST_F(SoundsAndButtonsTest, MusicWithoutAClipPlaysTheDefaultAtTheVolumeAsked)
{
    Zomiq::PlayMusic(nullptr, 0.3f);
    EXPECT_TRUE(core().musicSource->is_playing());
    EXPECT_EQ(core().musicSource->clip(), core().defaultMusicClip);
    EXPECT_FLOAT_EQ(core().musicSource->volume(), 0.3f);
    // Putting a clip in stops the source, so a second call starts it again at its own volume.
    Zomiq::PlayMusic(nullptr, 0.9f);
    EXPECT_TRUE(core().musicSource->is_playing());
    EXPECT_FLOAT_EQ(core().musicSource->volume(), 0.9f);
    Zomiq::StopMusic();
    EXPECT_FALSE(core().musicSource->is_playing());
}

TEST_F(SoundsAndButtonsTest, ButtonsWithTheClickSoundPlayThePlatformsClick)
{
    EXPECT_FALSE(core().clickSource->is_playing());
    auto* dialog = core().messageAlert->get_component<MessageCanvasController>();
    Zomiq::ShowMessageDialog("hello", "ok");
    // The press goes through the dialog's real button, so the sound has to come from the button's
    // own wiring and not from a direct call.
    dialog->YesButton->click();
    EXPECT_TRUE(core().clickSource->is_playing());
}

TEST_F(SoundsAndButtonsTest, ALanguageButtonStoresTheChoiceAndOpensStart)
{
    FromZomiq::get().UseSceneLoader = false;
    // Leaves "start" first, so that finding it active later shows the language button loaded it.
    eng().load_scene("ZomiqLogin");
    frames(2);
    auto& button = engine::create_object("lang").add_component<BtnChangeLang>();
    // Index 1 is Persian and index 0 English in the app's language list; reordering that list
    // would break both halves of this test.
    button.SetLang(1);
    EXPECT_EQ(store.get_int("FirstTime", 0), 1);
    EXPECT_EQ(Zomiq::GetLangCode(), "fa");
    frames(2);
    EXPECT_EQ(eng().active_scene_name(), "start");

    auto& panel = engine::create_object("panel").add_component<LanguageSetings>();
    panel.ChangeLang(0);
    EXPECT_EQ(Zomiq::GetLangCode(), "en");
    frames(2);
    EXPECT_EQ(eng().active_scene_name(), "start");
}

TEST_F(SoundsAndButtonsTest, ADialogGridTurnsWithTheScreen)
{
    engine::Object& o = engine::create_object("grid");
    auto& grid = o.add_component<engine::GridLayoutGroup>();
    grid.cell_size = {200, 50};
    o.add_component<ZQDialogResponsive>();
    struct Case {
        engine::Vec2 screen;
        engine::GridConstraint constraint;
        engine::Vec2 cell;
    };
    // The cases share one grid, so each row also tests the change from the one before: going from
    // wide to tall raises the cell height from 50 to 100 while the width stays 400. A square
    // screen counts as tall.
    const Case cases[] = {
        {{960, 540}, engine::GridConstraint::FixedColumnCount, {400, 50}},
        {{540, 960}, engine::GridConstraint::FixedRowCount, {400, 100}},
        {{600, 600}, engine::GridConstraint::FixedRowCount, {400, 100}},
    };
    for (const Case& c : cases) {
        eng().set_screen_size(c.screen);
        frames(1);
        EXPECT_EQ(grid.constraint, c.constraint);
        EXPECT_EQ(grid.cell_size, c.cell);
    }
}

// Adds no SetUp of its own, as the screen size must be set before Zomiq::init() and the other
// fixture has already called it by then.
class WideScreenDoorsTest : public ShellTest {};

TEST_F(WideScreenDoorsTest, DoorsParkAndCloseHalfTheWholeScreenWidthAway)
{
    eng().set_screen_size({1081, 960});
    Zomiq::init();
    frames(2);
    auto& loader = *ZomiqSceneLoader::sceneLoader;
    loader.sliders[1]->CheckSliderScale();
    const float parent_x = loader.sliders[1]->object().parent()->transform().position().x;
    // Half of 1081 is 540.5, and the parked distance is the whole number 540.
    EXPECT_FLOAT_EQ(loader.sliders[1]->transform().position().x, parent_x - 540);
    Zomiq::LoadScene("ZomiqLogin");
    run_for(1.0);
    // The moves snap to whole units; the centre of an odd screen lies between two.
    const float centre = loader.transform().position().x;
    // A centre of 540.5 puts the exact target at 0.5, which snaps to 0 or 1; either is half a unit
    // off, hence the tolerance.
    EXPECT_NEAR(loader.sliders[0]->transform().position().x, centre - 540, 0.5f);
    EXPECT_NEAR(loader.sliders[1]->transform().position().x, centre + 540, 0.5f);
}

} // namespace
