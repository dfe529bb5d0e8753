#include "book/scene_loader.h"

#include "book/btn_load_scene.h"
#include "book/progress_script.h"
#include "book/scene_loader_slider.h"
#include "book/screen_kit.h"
#include "book_fixture.h"
#include "engine/core/object.h"
#include "fx/punch_effect.h"

namespace {

// The fixed step is 0.02 s and the shipped screens fade at Speed 2.5: 0.05 of alpha per frame.
constexpr float kStep = 0.05f;

class SceneLoaderTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        for (const char* name : {"One", "Two"})
            eng().register_scene(name, [](engine::Scene&) {
                add_sound_player();
                add_fade_loader();
            });
        eng().load_scene("One");
        frames(1);
    }
    SceneLoader& loader() { return *SceneLoader::sceneLoader; }
};

TEST_F(SceneLoaderTest, ASceneStartsWhiteAndTheOverlayFadesAwayByFixedSteps)
{
    EXPECT_NEAR(loader().overlay_alpha(), 1 - kStep, 1e-4);
    frames(3, 0.1); // long frames fade no faster
    EXPECT_NEAR(loader().overlay_alpha(), 1 - 4 * kStep, 1e-4);
    ASSERT_TRUE(run_until([&] { return !loader().fading_out(); }, 30));
    EXPECT_EQ(loader().overlay_alpha(), 0);
    EXPECT_FALSE(loader().canvas->active_self());
    EXPECT_EQ(eng().clock().frame_count(), 18);
}

TEST_F(SceneLoaderTest, LoadSceneFadesInAndLoadsOnceTheOverlayIsOpaque)
{
    ASSERT_TRUE(run_until([&] { return !loader().fading_out(); }, 30));
    loader().LoadScene("Two");
    EXPECT_TRUE(loader().canvas->active_self());
    EXPECT_NEAR(loader().overlay_alpha(), kStep, 1e-4);
    frames(10);
    EXPECT_EQ(scene(), "One");
    loader().LoadScene("One"); // ignored while the fade-in runs
    ASSERT_TRUE(run_until([&] { return scene() == "Two"; }, 30));
    EXPECT_GT(eng().clock().frame_count(), 18 + 19);
}

TEST_F(SceneLoaderTest, LoadSceneDuringTheStartFadeOutTakesOverAndLoads)
{
    for (int wait : {0, 5}) {
        SCOPED_TRACE(wait);
        eng().load_scene("One");
        frames(1 + wait);
        loader().LoadScene("Two");
        ASSERT_TRUE(run_until([&] { return scene() == "Two"; }, 40));
    }
}

TEST_F(SceneLoaderTest, AnUnknownSceneIsLoggedAndTheOverlayFadesAwayAgain)
{
    loader().LoadScene("Nowhere");
    ASSERT_TRUE(run_until([&] { return !loader().fading_out() && loader().overlay_alpha() == 0; }, 80));
    EXPECT_TRUE(logged_containing("Nowhere"));
    EXPECT_EQ(scene(), "One");
    loader().LoadScene("Two");
    ASSERT_TRUE(run_until([&] { return scene() == "Two"; }, 40));
}

TEST_F(SceneLoaderTest, ButtonLoadUnpausesAtOnceAndAsksThreeTenthsOfASecondLater)
{
    engine::Object& o = engine::create_object("button");
    o.add_component<PunchEffect>();
    BtnLoadScene& button = o.add_component<BtnLoadScene>();
    frames(1);
    eng().clock().set_time_scale(0);
    button.LoadScene("Two");
    EXPECT_EQ(eng().clock().time_scale(), 1);
    EXPECT_EQ(last_effect(), "Click");
    frames(17);
    EXPECT_EQ(scene(), "One");
    ASSERT_TRUE(run_until([&] { return scene() == "Two"; }, 4));
    EXPECT_EQ(last_effect(), "Transition");
}

TEST_F(SceneLoaderTest, ASliderRestsHalfAScreenToItsSide)
{
    eng().set_screen_size({1081, 960});
    struct Case {
        int dir;
        float dx;
    } cases[] = {{-1, -540}, {1, 540}, {0, 0}};
    for (const Case& c : cases) {
        engine::Object& parent = engine::create_object("parent");
        parent.transform().set_size_delta({300, 200});
        parent.transform().set_position({100, 50, 0});
        engine::Object& panel = engine::create_object("panel", &parent);
        panel.set_active(false);
        panel.add_component<SceneLoaderSlider>().dir = c.dir;
        panel.set_active(true);
        frames(1);
        EXPECT_NEAR(panel.transform().position().x, parent.transform().position().x + c.dx, 1e-3) << c.dir;
        EXPECT_NEAR(panel.transform().rect().width, 300, 1e-3);
    }
}

TEST_F(SceneLoaderTest, TheSpinnerTurnsFiveDegreesAFrameWhateverTheFrameLasts)
{
    engine::Object& o = engine::create_object("spinner");
    o.add_component<ProgressScript>();
    frames(1);
    const float before = o.transform().local_euler_angles().z;
    frames(6, 1.0 / 30);
    float turned = before - o.transform().local_euler_angles().z;
    while (turned < 0)
        turned += 360;
    EXPECT_NEAR(turned, 30, 1e-2);
}

} // namespace
