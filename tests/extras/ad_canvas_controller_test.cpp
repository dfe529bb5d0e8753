/*
 * Exercises the ad overlay and the menu timer that asks for it. The first fixture saves a list of
 * ads, supplies a picture through the cache directory or the sprite shared in ZomiqCore, calls
 * Zomiq::showAd and steps the clock until the overlay's second child is active. The second fixture
 * starts scenes at chosen game times and checks whether an overlay appeared and what LastShownAd
 * holds. The shared sprite, adShown and LastShownAd outlive a single overlay, so rounds within a
 * test close or destroy it before the next begins.
 */
#include "extras/ad_canvas_controller.h"

#include <gtest/gtest.h>

#include "core/zomiq.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "extras_fixture.h"

namespace {

// One colour per ad index, so a single pixel tells which ad's picture is shown. Only indices 0 to
// 2 have one.
constexpr engine::Color32 kColours[] = {{250, 200, 60, 255}, {60, 180, 120, 255}, {90, 90, 220, 255}};

// Ids are the digit 3 followed by the index, so ad 0 has id 30 and link game0. A count of 0 gives
// a valid document with an empty list.
std::string ads_json(int count)
{
    std::string text = R"({"Ads":[)";
    for (int i = 0; i < count; ++i)
        text += std::string(i ? "," : "") + R"({"id":"3)" + std::to_string(i) +
                R"(","name":"","des":"","pic":"","version":"1","download_url":"https://store.example.com/game)" +
                std::to_string(i) + "\"}";
    return text + "]}";
}

class AdCanvasTest : public ExtrasTest {
protected:
    void save_ads(int count) { SafeVar::SetString(RequestNames::SavedAdverstent, ads_json(count)); }

    // The picture of ad `index` in the device's cache, at the overlay's size unless told.
    void cache_picture(int index, int width = kAdPictureSize, int height = kAdPictureSize)
    {
        // The bytes are PNG although the file is named .jpg, so loading has to go by content. The
        // name joins data, the ad's id and a fixed 512x512, which stays the same for a picture of
        // another size.
        auto bytes = engine::Picture::create(width, height, kColours[index])->encode_png();
        ASSERT_TRUE(engine::write_file_atomic(dir / ("data3" + std::to_string(index) + "-512x512.jpg"), *bytes));
    }

    // Found by the name an instantiated prefab gets; null once the overlay is gone.
    engine::Object* overlay() const { return engine_->find_object("AdCanvas(Clone)"); }
    AdCanvasController* controller() const
    {
        engine::Object* o = overlay();
        return o ? o->get_component<AdCanvasController>() : nullptr;
    }
    // Child 1 holds the ad and child 0 the backdrop, which can be up earlier, so the overlay's
    // mere existence does not mean that an ad shows.
    bool ad_visible() const { return overlay() && overlay()->child(1)->active_self(); }
    // Follows the controller, image and sprite without checks, so call it only after the ad has
    // shown.
    engine::Color32 shown_colour() const { return controller()->AdImg->sprite()->picture()->pixel(5, 5); }

    // Runs frames of `dt` real seconds until the ad shows; the real seconds it took, or -1.
    double time_to_show(double dt = 0.05, int max_frames = 100)
    {
        // Measured in real time, so it also works with the game's time scale at 0. The result is a
        // whole number of frames, which is why callers allow about one frame of 0.05 either way.
        const double start = engine_->clock().realtime_since_startup();
        for (int i = 0; i < max_frames; ++i) {
            engine_->step(dt);
            if (ad_visible())
                return engine_->clock().realtime_since_startup() - start;
        }
        return -1;
    }
};

TEST_F(AdCanvasTest, AHeldSharedPictureShowsAfterAFifthOfASecondAndIsCountedOnce)
{
    save_ads(1);
    auto held = engine::Sprite::create(engine::Picture::create(8, 8, kColours[2]));
    // Set before showAd, and no file is cached, so the held sprite is the only picture available;
    // the check below is for that very object, not a copy.
    ZomiqCore::get().adSprite = held;
    Zomiq::showAd();
    const double took = time_to_show();
    EXPECT_NEAR(took, 0.25, 0.051);
    EXPECT_EQ(controller()->AdImg->sprite(), held);
    EXPECT_EQ(counted("LoadAd"), 1);
    EXPECT_TRUE(AdCanvasController::adShown);
}

TEST_F(AdCanvasTest, WithoutASharedPictureTheCachedFileShowsAfterTwoWaits)
{
    save_ads(1);
    cache_picture(0);
    Zomiq::showAd();
    EXPECT_NEAR(time_to_show(), 0.45, 0.051);
    EXPECT_EQ(shown_colour(), kColours[0]);
    // Loading from the file also fills the shared sprite, which the next overlay would use unless
    // closing clears it.
    ASSERT_TRUE(ZomiqCore::get().adSprite);
    EXPECT_EQ(ZomiqCore::get().adSprite->size(), (engine::Vec2{512, 512}));
}

TEST_F(AdCanvasTest, NothingShowsForAMissingOrBrokenPicture)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The missing case has to come first: the broken file written by the second case stays in the
    // cache directory.
    const Case cases[] = {{"missing", ""}, {"not a picture", "GIF89a not really"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save_ads(1);
        if (!c.bytes.empty()) {
            ASSERT_TRUE(engine::write_file_atomic(dir / "data30-512x512.jpg", c.bytes));
        }
        Zomiq::showAd();
        // Thirty frames of 0.1 give three seconds, far beyond the 0.45 a good picture takes. A
        // count of -1 means the event was never counted.
        EXPECT_EQ(time_to_show(0.1, 30), -1);
        EXPECT_EQ(counted("LoadAd"), -1);
        EXPECT_FALSE(ZomiqCore::get().adSprite);
        ASSERT_TRUE(overlay());
        controller()->CloseAd();
        frames(1);
    }
}

TEST_F(AdCanvasTest, ASmallerPictureIsCutWithinItsRealSize)
{
    save_ads(1);
    cache_picture(0, 300, 200);
    Zomiq::showAd();
    ASSERT_GT(time_to_show(), 0);
    // A cut of the full 512 x 512 would reach outside this picture.
    EXPECT_EQ(controller()->AdImg->sprite()->size(), (engine::Vec2{300, 200}));
}

TEST_F(AdCanvasTest, TheSeededRandomPicksTheAdWhosePictureShows)
{
    for (std::uint64_t seed : {1u, 5u, 8u, 13u, 21u}) {
        SCOPED_TRACE(seed);
        save_ads(3);
        for (int i = 0; i < 3; ++i)
            cache_picture(i);
        // A second generator with the same seed foretells the pick, a value from 0 to 2. The
        // engine's own is seeded right before showAd, since any draw in between would shift the
        // result.
        engine::Random expected(seed);
        const int index = expected.range(0, 3);
        engine_->random().seed(seed);
        Zomiq::showAd();
        ASSERT_GT(time_to_show(), 0);
        EXPECT_EQ(shown_colour(), kColours[index]);
        // Closing also drops the shared sprite; otherwise the next seed would show this round's
        // picture.
        controller()->CloseAd();
        frames(1);
    }
}

TEST_F(AdCanvasTest, ThePausedGameStillShowsTheAdAndRevealsIt)
{
    save_ads(1);
    cache_picture(0);
    engine_->clock().set_time_scale(0);
    Zomiq::showAd();
    ASSERT_GT(time_to_show(), 0);
    engine::Image& picture = *controller()->AdImg;
    // The picture is still being revealed when it first shows. The 25 frames of 0.05 add 1.25 real
    // seconds, while game time stands still.
    EXPECT_LT(picture.fill_amount(), 1);
    frames(25, 0.05);
    EXPECT_EQ(picture.fill_amount(), 1);
}

TEST_F(AdCanvasTest, AnEmptyListRemovesTheOverlayAndCountsNothing)
{
    // The prefab is created directly, so it is the overlay itself that has to notice the empty
    // list and go away.
    ASSERT_TRUE(engine_->instantiate("ZomiqPrefabs/AdCanvas"));
    frames(2);
    EXPECT_FALSE(overlay());
    EXPECT_EQ(counted("LoadAd"), -1);
}

TEST_F(AdCanvasTest, ClosingForgetsTheSharedPictureSoTheNextOverlayReadsTheFile)
{
    save_ads(1);
    cache_picture(0);
    // The shared sprite has colour 2 and the cached file colour 0, so the colour at the end tells
    // which of the two the second overlay used.
    ZomiqCore::get().adSprite = engine::Sprite::create(engine::Picture::create(8, 8, kColours[2]));
    Zomiq::showAd();
    ASSERT_GT(time_to_show(), 0);
    controller()->CloseAd();
    frames(1);
    EXPECT_FALSE(overlay());
    EXPECT_FALSE(ZomiqCore::get().adSprite);

    Zomiq::showAd();
    frames(1);
    // Ads were shown before in this process: the backdrop is up before the picture is ready.
    EXPECT_TRUE(overlay()->child(0)->active_self());
    EXPECT_FALSE(ad_visible());
    ASSERT_GT(time_to_show(), 0);
    EXPECT_EQ(shown_colour(), kColours[0]);
}

TEST_F(AdCanvasTest, TheAdControlCountsTheTapAndOpensTheFirstAdsLink)
{
    save_ads(2);
    ZomiqCore::get().adSprite = engine::Sprite::create(engine::Picture::create(8, 8));
    Zomiq::showAd();
    ASSERT_GT(time_to_show(), 0);
    controller()->DownloadAd();
    EXPECT_EQ(counted("AdClick"), 1);
    // Comparing the whole vector also proves that just one link was opened. The overlay stays up
    // after the tap.
    EXPECT_EQ(links, std::vector<std::string>{"https://store.example.com/game0"});
    EXPECT_TRUE(overlay());
}

TEST_F(AdCanvasTest, TheScreenIsCalmAndComplete)
{
    save_ads(1);
    cache_picture(0);
    Zomiq::showAd();
    ASSERT_GT(time_to_show(), 0);
    // One and a half seconds let the reveal finish before the screen is captured.
    frames(30, 0.05);
    auto frame = engine_->module<engine::Renderer>().capture();
    // The ad sits over a dimmed screen: the corner is darker than the screen's red.
    EXPECT_LT(frame->pixel(5, 950).r, kTop.r);
    // The sum comes to y 626, a point inside the ad, where the picture's green of 200 must come
    // through undimmed.
    EXPECT_EQ(frame->pixel(270, 540 + 20 + 300 - 24 - 210).g, kColours[0].g);
    // Saves the frame for viewing only when the variable is set; a failed save does not fail the
    // test.
    if (const char* out = std::getenv("AD_SCREEN_PNG"))
        (void)frame->save_png(out);
}

class MenuAdTimerTest : public ExtrasTest {
protected:
    MenuAdTimerTest()
    {
        SafeVar::SetString(RequestNames::SavedAdverstent, ads_json(1));
        // Both scenes get the same component, so only the scene's name can make the difference in
        // the results.
        for (const char* name : {"start", "About"})
            engine_->register_scene(name, [](engine::Scene&) {
                engine::create_object("Menu").add_component<SocilaFollow>();
            });
    }
    // Spends game seconds, then starts the scene; whether an overlay was asked for.
    bool start_scene_at(const char* name, double seconds)
    {
        // The argument is a point on the game clock, not a duration. A time already past adds no
        // step, so cases must run in rising order.
        const double target = seconds - engine_->clock().time();
        if (target > 0)
            engine_->step(target);
        engine_->load_scene(name);
        frames(2);
        const bool asked = engine_->find_object("AdCanvas(Clone)") != nullptr;
        // Removed so that the next call cannot mistake this overlay for a new one.
        if (auto* o = engine_->find_object("AdCanvas(Clone)"))
            engine_->destroy(*o);
        frames(1);
        return asked;
    }
};

TEST_F(MenuAdTimerTest, AnAdIsAskedForOnlyAfterMoreThanThreeHundredGameSeconds)
{
    struct Case {
        const char* scene;
        double at;
        bool asked;
        float stamp_after;
    };
    // The wait counts from the last stamp: 401 - 0 is over 300 and asks, 700 - 401 = 299 does not,
    // 801.5 - 401 = 400.5 does. About never asks and leaves the stamp alone, even at 400.
    const Case cases[] = {
        {"start", 10, false, 0},
        {"start", 299.9, false, 0},
        {"About", 400, false, 0},
        {"start", 401, true, 401},
        {"start", 700, false, 401},
        {"About", 800, false, 401},
        {"start", 801.5, true, 801.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(c.at));
        EXPECT_EQ(start_scene_at(c.scene, c.at), c.asked);
        EXPECT_NEAR(SocilaFollow::LastShownAd, c.stamp_after, 0.1);
    }
}

TEST_F(MenuAdTimerTest, ExactlyThreeHundredSecondsIsNotEnoughAndPausedTimeDoesNotCount)
{
    SocilaFollow::LastShownAd = static_cast<float>(engine_->clock().time());
    engine_->clock().set_time_scale(0);
    // If these 1000 paused seconds counted, the first start below would already ask for an ad.
    engine_->step(1000);
    engine_->clock().set_time_scale(1);
    EXPECT_FALSE(start_scene_at("start", SocilaFollow::LastShownAd + 300 - 0.04));
    EXPECT_TRUE(start_scene_at("start", SocilaFollow::LastShownAd + 301));
}

// An empty list brings up no overlay, yet the start at 500 moves the stamp, so the wait begins
// anew.
TEST_F(MenuAdTimerTest, WithoutAdsTheStampIsStillRenewed)
{
    SafeVar::SetString(RequestNames::SavedAdverstent, ads_json(0));
    EXPECT_FALSE(start_scene_at("start", 500));
    EXPECT_GT(SocilaFollow::LastShownAd, 499);
}

} // namespace
