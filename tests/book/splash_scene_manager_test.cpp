#include "book/splash_scene_manager.h"

#include "book/logo_handler.h"
#include "book_fixture.h"
#include "core/zomiq_core.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace {

class SplashTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        eng().register_scene("start", [](engine::Scene&) {});
    }
    // A splash whose logo starts at `scale`, counting the frames until "start" is active.
    int frames_to_menu(float scale, float scale_speed, float fade_speed = 0.25f)
    {
        eng().register_scene("TestSplash", [=, this](engine::Scene&) {
            engine::Object& o = engine::create_object("logo");
            logo = &o.add_component<engine::Image>();
            logo->set_color(engine::Color::white());
            o.transform().set_local_scale({scale, scale + 0.3f, scale});
            auto& m = engine::create_object("splash").add_component<SplashSceneManager>();
            m.logo = logo.get();
            m.scaleSpeed = scale_speed;
            m.fadeSpeed = fade_speed;
        });
        eng().register_scene("Blank", [](engine::Scene&) {});
        eng().load_scene("Blank");
        frames(1);
        eng().load_scene("TestSplash");
        int n = 0;
        while (scene() != "start" && n < 2000) {
            eng().step(0.1);
            if (logo) {
                last_scale = logo->transform().local_scale();
                last_alpha = logo->color().a;
            }
            ++n;
        }
        return n;
    }
    engine::Ref<engine::Image> logo;
    engine::Vec3 last_scale;
    float last_alpha = 1;
};

TEST_F(SplashTest, TheLogoGrowsToOnePointTwoThenTheMenuIsAskedForTwoFramesLater)
{
    struct Case {
        const char* what;
        float scale;
        float speed;
        int frames;
    } cases[] = {
        // Frame 1 builds and starts it; growth steps of 0.1 s each, then two frame ends, then
        // the load activates in the next frame.
        {"already at 1.2", 1.2f, 0.25f, 4},
        {"from 0.8 at 0.5 per second", 0.8f, 0.5f, 4 + 8},
        {"a speed of zero uses the default", 0.8f, 0, 4 + 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(frames_to_menu(c.scale, c.speed), c.frames);
    }
    EXPECT_TRUE(logged_containing("would never end"));
}

TEST_F(SplashTest, OnlyXEndsTheGrowthAndTheAlphaMayGoBelowZero)
{
    frames_to_menu(0.8f, 0.5f, 3);
    EXPECT_GE(last_scale.x, 1.2f);
    EXPECT_NEAR(last_scale.y - last_scale.x, 0.3f, 1e-4);
    EXPECT_LT(last_alpha, 0);
}

TEST_F(SplashTest, TheFirstLanguageIsChosenUntilTheMenuHasBeenSeen)
{
    struct Case {
        int first_time;
        int stored_before;
        int expected;
    } cases[] = {{0, 2, 0}, {1, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first_time);
        store.set_int("FirstTime", c.first_time);
        Zomiq::SetLang(c.stored_before);
        frames_to_menu(1.2f, 1);
        EXPECT_EQ(Zomiq::GetLang(), c.expected);
    }
}

TEST_F(SplashTest, TheLogoHandlerHidesItsObjectWhenThePlatformLogoIsOff)
{
    for (bool show : {true, false}) {
        ZomiqCore::get().ShowLogo = show;
        engine::Object& badge = engine::create_object("badge");
        badge.add_component<LogoHandler>();
        frames(1);
        EXPECT_EQ(badge.active_self(), show);
    }
}

} // namespace
