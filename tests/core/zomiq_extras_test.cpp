/*
 * Tests advertisements, the ad overlay, the on-screen log and the screenshot calls against a local
 * fake server. LoadAds returns the cached list at once, then requests a new one, stores it,
 * fetches the first ad's picture and only then runs the caller's callback. Because that work goes
 * on across frames, tests drive the engine with run_until or idle() before checking results. The
 * picture can live in a file, in the picture shelf and in core.adSprite, and a test that wants a
 * fresh download has to clear all three.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/zomiq.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "support/platform_server_fixture.h"

namespace {

using test_support::FakeReply;

constexpr std::string_view kTwoAds = R"({"Ads":[{"id":"21","name":"Stars","des":"","pic":"","version":"1","download_url":"https://store.example.com/stars"},{"id":"22","name":"Moon","des":"","pic":"","version":"1","download_url":"https://store.example.com/moon"}]})";

class ZomiqExtrasTest : public PlatformServerTest {
protected:
    // The prepared answers are made with the built-in SecretKey, the same key ads_answer uses
    // below.
    ZomiqExtrasTest() { test_support::serve_fixture_user(server, BuiltInKeys::get().SecretKey); }

    std::vector<std::string> paths() const
    {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            out.push_back(r.path);
        return out;
    }
    // Finds the standing answer to the ad request, so a test can delay it without changing its
    // content. Gives an empty string if there is none.
    static std::string ads_answer()
    {
        for (const auto& a : test_support::fixture_answers(BuiltInKeys::get().SecretKey))
            if (a.path == "/general/getAd/*")
                return a.body;
        return {};
    }
    // Both conditions are needed: between the list's answer and the picture's request nothing is
    // in flight, yet a routine still has work to do.
    bool idle()
    {
        auto& client = engine_->module<engine::HttpModule>().client();
        return run_until([&] { return client.in_flight() == 0 && engine_->routine_count() == 0; });
    }
};

TEST_F(ZomiqExtrasTest, LoadAdsReturnsTheCachedListThenCachesTheFirstAdsPictureAtTheAdSize)
{
    ZomiqCore& core = ZomiqCore::get();
    core.adWidth = 600;
    core.adHeigth = 300;
    int done = 0;
    // The returned list is the cache as it was before the request, hence empty here. The same call
    // at the end of the test returns the ad with id "4".
    const AdsModel before = Zomiq::LoadAds(3, [&] { ++done; });
    EXPECT_TRUE(before.Ads.empty());
    ASSERT_TRUE(run_until([&] { return done > 0; }));
    EXPECT_EQ(done, 1);
    const auto sent = paths();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].starts_with("/general/getAd/")) << sent[0];
    EXPECT_TRUE(sent[0].ends_with("/3")) << sent[0];
    // The picture is asked for at the ad size set above, and the same id and size name the stored
    // file: data4-600x300.jpg.
    EXPECT_EQ(sent[1], "/general/pic/4/2/600/300/jpg");
    EXPECT_TRUE(engine::file_exists(dir / "data4-600x300.jpg"));
    EXPECT_TRUE(core.adSprite);
    ASSERT_EQ(Zomiq::GetAds().Ads.size(), 1u);
    EXPECT_EQ(Zomiq::LoadAds(3).Ads.at(0).id, "4");
}

TEST_F(ZomiqExtrasTest, APictureComesThroughARedirectOnTheServerButNotFromElsewhere)
{
    ZomiqCore& core = ZomiqCore::get();
    core.adWidth = 600;
    core.adHeigth = 300;
    const std::string picture = "/general/pic/4/2/600/300/jpg";
    server.once(picture, test_support::redirect_reply(302, "/general/pic/stored/4.jpg"));
    int done = 0;
    Zomiq::LoadAds(3, [&] { ++done; });
    ASSERT_TRUE(run_until([&] { return done > 0; }));
    // The redirect stays on the same server, so it is followed. The file still gets its name from
    // the id and size, not from the redirect's target.
    EXPECT_EQ(paths().back(), "/general/pic/stored/4.jpg");
    EXPECT_TRUE(engine::file_exists(dir / "data4-600x300.jpg"));
    EXPECT_TRUE(core.adSprite);

    test_support::FakeServer other;
    other.on("*", {200, "a picture from elsewhere", "image/jpeg"});
    // Removes the file and the sprite from the first round, since either could make a new download
    // unnecessary.
    ASSERT_TRUE(std::filesystem::remove(dir / "data4-600x300.jpg"));
    core.adSprite = nullptr;
    // As in a new run: the shelf would otherwise serve the picture it holds from the first download.
    PlatformState::get().pictures = PictureShelf{};
    server.once(picture, test_support::redirect_reply(302, other.url("/elsewhere/4.jpg")));
    done = 0;
    Zomiq::LoadAds(3, [&] { ++done; });
    // The callback runs even though the picture is refused, so done reports the end of the work
    // and not that a sprite exists.
    ASSERT_TRUE(run_until([&] { return done > 0; }));
    // The other server receives no request at all: the redirect is turned down before it is
    // followed, not after the answer arrives.
    EXPECT_EQ(other.request_count(), 0u);
    EXPECT_FALSE(engine::file_exists(dir / "data4-600x300.jpg"));
    EXPECT_FALSE(core.adSprite);
}

TEST_F(ZomiqExtrasTest, TheMoreFlagAsksForTheLongerList)
{
    // The two empty braces are the success and fail callbacks. The flag adds "/1" after the count,
    // giving "/5/1".
    Zomiq::LoadAds(5, {}, {}, true);
    ASSERT_TRUE(run_until_answered(1));
    EXPECT_TRUE(paths().at(0).ends_with("/5/1")) << paths().at(0);
}

TEST_F(ZomiqExtrasTest, EveryCallerHearsOnceInCallOrder)
{
    struct Case {
        const char* name;
        std::chrono::milliseconds first_answer_delay; // the first call's answer can come last
    };
    for (const Case& c : {Case{"answers in call order", std::chrono::milliseconds(0)},
                          Case{"the later answer first", std::chrono::milliseconds(300)}}) {
        SCOPED_TRACE(c.name);
        // Applies to one request only, so the second call gets the standing answer without delay.
        // With 300 ms on the first, the second answer arrives earlier, and its callback has to
        // wait for the first caller's.
        server.once("/general/getAd/*", test_support::delayed(ads_answer(), c.first_answer_delay));
        std::vector<std::string> heard;
        Zomiq::LoadAds(3, [&] { heard.push_back("first"); });
        Zomiq::LoadAds(3, [&] { heard.push_back("second"); });
        ASSERT_TRUE(idle());
        EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    }
}

TEST_F(ZomiqExtrasTest, ACallerWhoseRequestFailsHearsOnlyItsFailureAndTheOthersStillHear)
{
    // Comes first because the exact path below is built from the core's GameId.
    Zomiq::init();
    // Only the first call's request (for 3 ads) is cut off.
    server.once("/general/getAd/" + ZomiqCore::get().GameId + "/3",
                FakeReply{200, "", "text/plain", {}, test_support::ReplyEnd::CloseAbruptly});
    std::vector<std::string> heard;
    Zomiq::LoadAds(3, [&] { heard.push_back("first done"); }, [&] { heard.push_back("first failed"); });
    // Asks for 4 ads so that its path differs from the first call's. The failure then hits the
    // right request whichever one reaches the server first.
    Zomiq::LoadAds(4, [&] { heard.push_back("second done"); }, [&] { heard.push_back("second failed"); });
    ASSERT_TRUE(idle());
    EXPECT_EQ(heard, (std::vector<std::string>{"first failed", "second done"}));
}

TEST_F(ZomiqExtrasTest, ACallbackThatAsksAgainIsToldOfTheNextAnswer)
{
    int first = 0;
    int again = 0;
    Zomiq::LoadAds(3, [&] {
        // Asks again from inside the callback, while the first answer is being reported. The inner
        // callback must wait for its own answer, neither running with this one nor getting lost.
        if (++first == 1)
            Zomiq::LoadAds(3, [&] { ++again; });
    });
    ASSERT_TRUE(idle());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(again, 1);
}

TEST_F(ZomiqExtrasTest, AnUnreachableServerRunsTheFailCallbackAndKeepsTheCachedList)
{
    SafeVar::SetString(RequestNames::SavedAdverstent, kTwoAds);
    // The connection is cut before the answer is complete, so the request fails in spite of the
    // 200.
    server.once("/general/getAd/*", FakeReply{200, "", "text/plain", {}, test_support::ReplyEnd::CloseAbruptly});
    int done = 0;
    int failed = 0;
    Zomiq::LoadAds(3, [&] { ++done; }, [&] { ++failed; });
    ASSERT_TRUE(idle());
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(done, 0);
    // The failed request leaves the stored list alone: both ads of kTwoAds are still there.
    EXPECT_EQ(Zomiq::GetAds().Ads.size(), 2u);
}

TEST_F(ZomiqExtrasTest, WithoutAFailCallbackTheCachedListsFirstPictureIsFetched)
{
    SafeVar::SetString(RequestNames::SavedAdverstent, kTwoAds);
    server.once("/general/getAd/*", FakeReply{200, "", "text/plain", {}, test_support::ReplyEnd::CloseAbruptly});
    int done = 0;
    Zomiq::LoadAds(3, [&] { ++done; });
    ASSERT_TRUE(idle());
    // With no fail callback, the failure falls back on the cached list and ends in the success
    // callback. Its first ad, 21, is fetched at 512x512, as no ad size was set here.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(paths().back(), "/general/pic/21/2/512/512/jpg");
}

TEST_F(ZomiqExtrasTest, CacheAdImageDoesNothingWhileASharedPictureIsHeldOrNoAdIsCached)
{
    int done = 0;
    // Nothing is cached at this point, so there is no picture to fetch. The second call has ads
    // but finds adSprite already set. Neither runs its callback.
    Zomiq::CacheAdImage(512, 512, [&] { ++done; });
    SafeVar::SetString(RequestNames::SavedAdverstent, kTwoAds);
    ZomiqCore::get().adSprite = engine::Sprite::create(engine::Picture::create(2, 2));
    Zomiq::CacheAdImage(512, 512, [&] { ++done; });
    ASSERT_TRUE(idle());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(ZomiqExtrasTest, AStoredListThatDoesNotReadIsNoAds)
{
    SafeVar::SetString(RequestNames::SavedAdverstent, "{not json");
    EXPECT_TRUE(Zomiq::GetAds().Ads.empty());
    EXPECT_TRUE(logged_containing("the cached ads do not read"));
}

class ShowAdTest : public ZomiqExtrasTest {
protected:
    // Registers the overlay as a template built in code, with an EventSystem child of its own, so
    // showAd has something to place.
    ShowAdTest()
    {
        engine_->register_template("ZomiqPrefabs/AdCanvas", [](engine::Object& root) {
            engine::create_object("EventSystem", &root);
        });
    }
    // Counts root objects by the name a placed copy carries, the template's name with "(Clone)"
    // added.
    std::size_t overlays() const
    {
        std::size_t n = 0;
        const engine::Scene& scene = engine_->active_scene();
        for (std::size_t i = 0; i < scene.root_count(); ++i)
            if (scene.root(i)->name() == "AdCanvas(Clone)")
                ++n;
        return n;
    }
};

TEST_F(ShowAdTest, NoCachedAdMakesNoOverlay)
{
    Zomiq::showAd();
    EXPECT_EQ(overlays(), 0u);
}

TEST_F(ShowAdTest, TheOverlaysOwnDispatcherIsLiveOnlyWhenTheSceneHasNone)
{
    SafeVar::SetString(RequestNames::SavedAdverstent, kTwoAds);
    // The order matters: the EventSystem created in the second pass stays in the scene, so the
    // pass without one has to come first.
    for (bool sceneHasOne : {false, true}) {
        SCOPED_TRACE(sceneHasOne);
        if (sceneHasOne)
            engine::create_object("EventSystem");
        Zomiq::showAd();
        engine::Object* overlay = nullptr;
        const engine::Scene& scene = engine_->active_scene();
        for (std::size_t i = 0; i < scene.root_count(); ++i)
            if (scene.root(i)->name() == "AdCanvas(Clone)")
                overlay = scene.root(i);
        ASSERT_TRUE(overlay);
        EXPECT_EQ(overlay->find_child("EventSystem")->active_self(), !sceneHasOne);
        // The overlay and its live EventSystem must be gone before the next pass, or the scene
        // would seem to have a dispatcher already.
        engine_->destroy(*overlay);
        engine_->step(1.0 / 60);
    }
}

TEST_F(ShowAdTest, EachCallPlacesAnotherOverlay)
{
    SafeVar::SetString(RequestNames::SavedAdverstent, kTwoAds);
    Zomiq::showAd();
    Zomiq::showAd();
    EXPECT_EQ(overlays(), 2u);
}

TEST_F(ZomiqExtrasTest, TheOnScreenLogGrowsOnlyInDeveloperMode)
{
    ZomiqCore& core = ZomiqCore::get();
    engine::Object& panel = engine::create_object("LogPanel");
    engine::Object& button = engine::create_object("LogButton");
    // Both start hidden, so finding them active later shows that OnScreenLog opened them.
    panel.set_active(false);
    button.set_active(false);
    core.logPanel = &panel;
    core.logButton = &button;

    core.DeveloperMode = false;
    Zomiq::OnScreenLog("A");
    EXPECT_EQ(core.logText, "");
    EXPECT_FALSE(core.isLogShown);
    EXPECT_FALSE(core.isLogButtonShown);
    EXPECT_FALSE(panel.active_self());
    EXPECT_FALSE(button.active_self());

    core.DeveloperMode = true;
    Zomiq::OnScreenLog("A");
    Zomiq::OnScreenLog("B");
    // Each entry is added after a line break, which is why the text begins with one.
    EXPECT_EQ(core.logText, "\nA\nB");
    EXPECT_TRUE(core.isLogShown);
    EXPECT_TRUE(core.isLogButtonShown);
    EXPECT_TRUE(panel.active_self());
    EXPECT_TRUE(button.active_self());
    // The on-screen text is kept apart from what ReadLogs returns.
    EXPECT_EQ(Zomiq::ReadLogs(), "");
}

TEST_F(ZomiqExtrasTest, ScreenshotCallsWithoutAComponentAreLoggedAndHarmless)
{
    Zomiq::TakeScreenShot({});
    Zomiq::SaveAndShareScreenShot("x");
    Zomiq::SetScreenShotResolution(10, 10);
    // With no component to hold it, the 10 by 10 set above is dropped and the size reads as zero.
    EXPECT_EQ(Zomiq::GetScreenShotResolution(), (engine::Vec2{0, 0}));
    EXPECT_TRUE(logged_containing("no screenshot component"));
}

} // namespace
