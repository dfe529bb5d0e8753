/*
 * Plays small generated books in the real player scene and checks its paging, fading, narration
 * cue, pausing and ending. Each test writes a book from a list of slide counts, opens it through
 * GameManager and then advances frames by hand, so times turn into frame counts. The player's
 * public flags and page index show what state it is in, while the background's alpha and the
 * slides show what a reader would see. Page requests are accepted only after a guard time, which
 * is why most tests wait before asking.
 */
#include "book/game_manager.h"

#include "book/slide_anim.h"
#include "book_fixture.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "fx/anim.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
const engine::Vec2 kRightHalf{400, 500};
const engine::Vec2 kLeftHalf{100, 500};

class GameManagerTest : public BookTest {
protected:
    // Takes one entry per page, the number of its slides, and the narration length in seconds. The
    // scene has already run one frame on return, so the fade has begun.
    GameManager& open(std::vector<int> slides, double narration = 0.5)
    {
        register_test_book(write_book(std::move(slides), narration));
        start_in("TestBook");
        return *GameManager::manager;
    }
    float background_alpha() { return GameManager::manager->backGround->color().a; }
    SlideAnim& slide(int i) { return *GameManager::manager->Images[static_cast<std::size_t>(i)]->get_component<SlideAnim>(); }
    bool slide_on(int i) { return GameManager::manager->Images[static_cast<std::size_t>(i)]->active_self(); }
    void tap(engine::Vec2 at)
    {
        eng().input().tap(at);
        frames(2);
    }
    // Rounds to the nearest whole frame: 0.4 s gives 24 frames and 0 gives none.
    void wait(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.5)); }
};

// The background's alpha over a whole reading: the first page fades in, a request fades it out
// and the next page in, a second request cuts that fade-in short, a pause holds the fade, and a
// speed changed during a fade takes effect at once. Frames of 1/64 s and speeds that are powers
// of two keep every sum exact, so each fade ends on a known frame. Each row is a frame after the
// book opened and the alpha at its end.
TEST_F(GameManagerTest, TheBackgroundFadesAtItsSpeedThroughRequestsAndPauses)
{
    constexpr double kStep = 1.0 / 64;
    // Four pages keep both requests inside the book, as they only reach page index 2.
    GameManager& player = open({1, 1, 1, 1});
    // Entry 0 is the state right after opening, so alpha[n] is the value after n further frames.
    // The runs add up to 342 frames, hence 343 entries.
    std::vector<float> alpha{background_alpha()};
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            frames(1, kStep);
            alpha.push_back(background_alpha());
        }
    };
    run(96);             // faded in
    player.GoNextPage(); // fades out from 1, then the next page in
    run(80);
    player.GoNextPage(); // fades out from where that fade-in was
    run(6);
    player.Pause();
    run(32);
    player.Pause();
    run(32); // faded out, the next page fading in again
    // Halves the step to 1/128 in mid-fade: frame 246 ends at 22/64 and frame 247 at 45/128. Speed
    // 4 then steps by 8/128, going 108, 116, 124 and, held at the top, 1.
    player.fadeSp = 0.5f;
    run(64);
    player.fadeSp = 4;
    run(32);
    struct Row {
        int frame;
        // At frame 63 the sum 1/60 + 63/64 passes 1 and is held there, which drops the odd 1/60;
        // later rows are plain fractions. Frames 182 to 214 are the pause, so 10/64 stands still
        // until frame 215.
        float alpha;
    } rows[] = {
        // The first frame steps by its own 1/60 s, the rest by 1/64 s.
        {0, 1.0f / 60},      {1, 1.0f / 60 + 1.0f / 64}, {62, 1.0f / 60 + 62.0f / 64}, {63, 1},
        {96, 1},             {97, 63.0f / 64},           {128, 0.5f},                  {159, 1.0f / 64},
        {160, 0},            {161, 1.0f / 64},           {176, 0.25f},                 {177, 15.0f / 64},
        {182, 10.0f / 64},   {200, 10.0f / 64},          {214, 10.0f / 64},            {215, 9.0f / 64},
        {224, 0},            {225, 1.0f / 64},           {246, 22.0f / 64},            {247, 45.0f / 128},
        {310, 108.0f / 128}, {311, 116.0f / 128},        {312, 124.0f / 128},          {313, 1},
        {342, 1},
    };
    ASSERT_EQ(alpha.size(), 343u);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.frame);
        EXPECT_NEAR(alpha[static_cast<std::size_t>(r.frame)], r.alpha, 1e-5);
    }
}

TEST_F(GameManagerTest, MakesOneSlideObjectPerSlideOfTheFullestPage)
{
    GameManager& player = open({1, 3, 0});
    EXPECT_EQ(player.page_count(), 3);
    EXPECT_EQ(player.nums, (std::vector<int>{1, 3, 0}));
    // The four slides of this book need three objects, because pages share them and the fullest
    // page sets the number.
    EXPECT_EQ(player.max, 3);
    ASSERT_EQ(player.Images.size(), 3u);
    for (auto& image : player.Images)
        EXPECT_EQ(image->parent(), &player.page->object());
}

TEST_F(GameManagerTest, ThePageFadesInAndItsSlidesComeInAfterTheirDelays)
{
    open({2, 1});
    EXPECT_LT(background_alpha(), 0.1f);
    EXPECT_FALSE(slide_on(0));
    // At the default speed the fade takes about 60 frames, so 80 leaves some slack. The slides are
    // switched on only after it, hence the extra frame before they are checked.
    ASSERT_TRUE(run_until([&] { return background_alpha() >= 1; }, 80));
    frames(1);
    ASSERT_TRUE(slide_on(0));
    ASSERT_TRUE(slide_on(1));
    EXPECT_GT(slide(1).delayTime, 0.4f);
    // Stops short of the second slide's delay, which is above 0.4 s: that slide is active but
    // still fully transparent, while the first is already fading in.
    wait(0.4);
    EXPECT_GT(slide(0).alpha(), 0.15f);
    EXPECT_FLOAT_EQ(slide(1).alpha(), 0);
    wait(0.3);
    EXPECT_GT(slide(1).alpha(), 0);
}

TEST_F(GameManagerTest, NextShakesOnceTheNarrationIsOverAndEveryThreeSecondsAfter)
{
    GameManager& player = open({1}, 0.5);
    const float first = player.shakingTime;
    wait(0.3);
    EXPECT_EQ(player.shakingTime, first);
    // shakingTime holds the clock time of the next shake, so a rise in it means that a shake has
    // just happened. With 0.5 s of narration the first one comes near 0.5 s and moves the value to
    // about 3.5.
    ASSERT_TRUE(run_until([&] { return player.shakingTime > first; }, 60));
    const float now = static_cast<float>(eng().clock().time());
    EXPECT_NEAR(player.shakingTime, now + 3, 0.02);
    EXPECT_NEAR(now, 0.5, 0.1);
    const float next = player.shakingTime;
    ASSERT_TRUE(run_until([&] { return player.shakingTime > next; }, 200));
    // The second shake has to fall on the time stored by the first, not merely some time later.
    EXPECT_NEAR(static_cast<float>(eng().clock().time()), next, 0.05);
}

TEST_F(GameManagerTest, TouchesTurnPagesByTheScreenHalfEachWithItsOwnGuard)
{
    struct Case {
        const char* what;
        std::vector<std::pair<engine::Vec2, double>> taps; // where, then seconds to wait
        int page;
    } cases[] = {
        {"right half", {{kRightHalf, 0}}, 1},
        {"right twice 0.5 s apart", {{kRightHalf, 0.5}, {kRightHalf, 0}}, 1},
        {"right twice 1.5 s apart", {{kRightHalf, 1.5}, {kRightHalf, 0}}, 2},
        {"right then left 0.5 s apart", {{kRightHalf, 0.5}, {kLeftHalf, 0}}, 0},
        {"left on the first page", {{kLeftHalf, 0}}, 0},
    };
    register_test_book(write_book({1, 1, 1, 1}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_in("TestBook");
        GameManager& player = *GameManager::manager;
        // Gives the first page time to fade in, which takes about a second, before the first tap.
        wait(1.5);
        for (const auto& [at, then] : c.taps) {
            tap(at);
            wait(then);
        }
        EXPECT_EQ(player.PageInd, c.page);
    }
}

TEST_F(GameManagerTest, PreviousOnTheFirstPageDoesNothingButStopTheShake)
{
    GameManager& player = open({1, 1});
    wait(1.5);
    // Comparing the last sound before and after the call shows that the refused request played
    // nothing.
    const std::string before = last_effect();
    player.PrevPage();
    EXPECT_EQ(player.PageInd, 0);
    EXPECT_FALSE(player.canShake);
    EXPECT_EQ(last_effect(), before);
    EXPECT_FALSE(player.canFadeOut);
}

TEST_F(GameManagerTest, AnAcceptedRequestPlaysNavBtnAndSwapsThePageOnceFadedOut)
{
    GameManager& player = open({2, 1});
    wait(1.5);
    player.GoNextPage();
    EXPECT_EQ(last_effect(), "NavBtn");
    // The index moves at once, while the old page is still on screen. The new page's picture has
    // to wait until the background has faded out, which canFadeIn signals.
    EXPECT_EQ(player.PageInd, 1);
    EXPECT_TRUE(player.canFadeOut);
    EXPECT_FALSE(slide(0).coming_in());
    ASSERT_TRUE(run_until([&] { return player.canFadeIn; }, 80));
    EXPECT_LE(background_alpha(), 0.05f);
}

TEST_F(GameManagerTest, ARequestDuringTheFadeInAbandonsThatPagesSlides)
{
    // Only the middle page has a second slide, so slide object 1 can become active only through
    // that page.
    GameManager& player = open({1, 2, 1});
    wait(1.5);
    player.GoNextPage();
    ASSERT_TRUE(run_until([&] { return player.canFadeIn; }, 80));
    wait(0.3);
    ASSERT_LT(background_alpha(), 1);
    player.GoNextPage();
    EXPECT_EQ(player.PageInd, 2);
    EXPECT_FALSE(player.canFadeIn);
    // Long enough for the abandoned page's fade-in to have finished, had it gone on.
    wait(1);
    EXPECT_FALSE(slide_on(1));
}

TEST_F(GameManagerTest, BackgroundSizeScalesOnlyAboveOne)
{
    GameManager& player = open({1});
    for (float size : {0.5f, 1.5f}) {
        SCOPED_TRACE(size);
        player.Pages[0].backgroundSize = size;
        // Starts the fade-in step again for the current page, so the new size is applied without a
        // page turn. Size 0.5 leaves the scale at 1, while 1.5 is used as it is.
        player.canFadeIn = true;
        frames(2);
        const float expected = size > 1 ? size : 1;
        EXPECT_FLOAT_EQ(player.backGround->transform().local_scale().x, expected);
    }
}

TEST_F(GameManagerTest, TheBackKeyPausesAndResumes)
{
    // Five seconds of narration, so that the voice is still playing when the pause comes and there
    // is something to resume.
    GameManager& player = open({1}, 5);
    wait(0.5);
    eng().input().press_key(engine::Key::Escape);
    frames(1);
    EXPECT_TRUE(player.isPaused);
    EXPECT_EQ(eng().clock().time_scale(), 0);
    EXPECT_EQ(player.audio->state(), engine::SourceState::Paused);
    EXPECT_EQ(last_effect(), "Click");
    const float alpha = background_alpha();
    const double paused_at = eng().clock().time();
    // Runs 60 more frames. With the time scale at 0 the clock and the fade must both stand still
    // throughout.
    wait(1);
    EXPECT_EQ(eng().clock().time(), paused_at);
    EXPECT_EQ(background_alpha(), alpha);
    eng().input().press_key(engine::Key::Escape);
    frames(1);
    EXPECT_FALSE(player.isPaused);
    EXPECT_EQ(eng().clock().time_scale(), 1);
    EXPECT_TRUE(player.audio->is_playing());
}

TEST_F(GameManagerTest, ThePauseButtonOpensTheMenuWithoutTurningThePage)
{
    GameManager& player = open({1, 1});
    wait(1.5);
    // The button lies in the half of the screen that turns to the next page, so the tap must be
    // used up by the button and leave the index at 0.
    tap({470, 890});
    EXPECT_TRUE(player.isPaused);
    EXPECT_EQ(player.PageInd, 0);
    wait(0.5);
    // The menu has to slide in during the pause, so its movement cannot depend on the game's
    // stopped time.
    EXPECT_NEAR(player.menu->transform().local_position().y, 0, 40);
    player.Pause();
    EXPECT_FALSE(player.isPaused);
}

TEST_F(GameManagerTest, ReadingPastTheLastPageLoadsEndOnceASlideHasLeft)
{
    GameManager& player = open({1, 2});
    for (int turn = 0; turn < 2; ++turn) {
        // Enough for the fade and the slides' delays, so that a slide is on screen and can leave
        // when the page is turned.
        wait(2.5);
        player.GoNextPage();
    }
    EXPECT_EQ(player.PageInd, 2);
    ASSERT_TRUE(run_until([&] { return scene() == "End"; }, 200));
    EXPECT_EQ(last_effect(), "Transition");
}

TEST_F(GameManagerTest, ABookWithoutSlidesStillReachesEndAndLateRequestsAreIgnored)
{
    // With no slides at all, nothing can leave the screen to trigger the End scene, so the player
    // has to get there another way.
    GameManager& player = open({0, 0});
    wait(1.5);
    player.GoNextPage();
    wait(1.5);
    player.GoNextPage();
    EXPECT_EQ(player.PageInd, 2);
    // Requests while the player leaves are ignored (the scene changes in the next frame).
    player.GoNextPage();
    player.PrevPage();
    EXPECT_EQ(player.PageInd, 2);
    ASSERT_TRUE(run_until([&] { return scene() == "End"; }, 200));
}

TEST_F(GameManagerTest, ALastPageLeftBeforeItsSlidesCameInStillReachesEnd)
{
    GameManager& player = open({1, 1});
    // At half speed a full fade takes 2 s. After the 1.3 s wait below, the last page is at about
    // 1.3 * 0.5 = 0.65, so its slides have not come in yet, though the guard has run out and the
    // request is accepted.
    player.fadeSp = 0.5f; // slower than the request guard
    wait(1.5);
    player.GoNextPage();
    ASSERT_TRUE(run_until([&] { return player.canFadeIn; }, 300));
    wait(1.3);
    player.GoNextPage();
    ASSERT_TRUE(run_until([&] { return scene() == "End"; }, 300));
}

} // namespace
