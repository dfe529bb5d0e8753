/*
 * Checks what platform start-up leaves behind: settings copied to stored values, the routine host,
 * the overlay canvas and the icon pools, and also which operations trigger a start-up by
 * themselves. Tests begin from a platform that has not started, set fields on FromZomiq where they
 * matter, call Zomiq::init and read the outcome from ZomiqCore and SafeVar. Settings have to be in
 * place before the first init, because a later init copies nothing.
 */
#include <functional>

#include "core/zomiq_pool_manager.h"
#include "shell/shell_fixture.h"

namespace {

using StartupTest = ShellTest;

// Matches by substring, so a root whose name carries a suffix still counts. An empty name would
// match every root.
int count_roots_named(engine::Scene& scene, const std::string& name)
{
    int n = 0;
    for (std::size_t i = 0; i < scene.root_count(); ++i)
        if (scene.root(i)->name().find(name) != std::string::npos)
            ++n;
    return n;
}

TEST_F(StartupTest, StartsOnceWithTheHostTheSettingsAndTheOverlay)
{
    EXPECT_FALSE(Zomiq::getIsInit());
    FromZomiq::get().URL = "https://root.example.org";
    Zomiq::init();
    EXPECT_TRUE(Zomiq::getIsInit());
    EXPECT_TRUE(core().routineHost);
    EXPECT_EQ(SafeVar::GetString("ZQRootURL", ""), "https://root.example.org");
    EXPECT_EQ(SafeVar::GetString("ZQGameId", ""), FromZomiq::get().GameId);
    EXPECT_EQ(SafeVar::GetInt("ZQScoresLimit", 0), 10);
    EXPECT_TRUE(store.has_key("ZQDevToken"));
    // No frame has run since init, so this error result is there from the start, before a request
    // could be answered. The ASSERT guards the two dereferences that follow.
    ASSERT_TRUE(core().latestResult);
    EXPECT_EQ(core().latestResult->result, "ERROR");
    EXPECT_EQ(core().latestResult->msg, "ConnectionError");
    EXPECT_EQ(core().URL, "https://root.example.org");
    EXPECT_TRUE(core().mainCanvasCreated);
    EXPECT_TRUE(core().mainCanvas);
    EXPECT_EQ(ZomiqPoolManager::poolNames(), (std::vector<std::string>{"coin", "gem", "umoney", "ticket"}));

    // A second start-up makes nothing and writes nothing.
    FromZomiq::get().URL = "https://other.example.org";
    // The URL differs by now, so a second copying of the settings would show up in ZQRootURL
    // below.
    Zomiq::init();
    auto& persistent = eng().persistent_scene();
    EXPECT_EQ(count_roots_named(persistent, "ZomiqInit"), 1);
    EXPECT_EQ(count_roots_named(persistent, "MainCanvas"), 1);
    EXPECT_EQ(SafeVar::GetString("ZQRootURL", ""), "https://root.example.org");
}

TEST_F(StartupTest, TheHostAndTheOverlaySurviveSceneLoads)
{
    Zomiq::init();
    eng().load_scene("ZomiqLogin");
    frames(2);
    // Host and overlay are looked at only once the new scene is active, so a pass means they
    // outlived the change.
    EXPECT_EQ(eng().active_scene_name(), "ZomiqLogin");
    EXPECT_TRUE(core().routineHost);
    EXPECT_TRUE(core().mainCanvas);
}

TEST_F(StartupTest, TheGamesHookRunsOnceOnTheFrameAfterStartUp)
{
    int calls = 0;
    bool copied_before = false;
    // The hook captures locals by reference, so it must not run after this body returns.
    // copied_before ends true only if the hook ran and isInit was already set at that moment.
    FromZomiq::get().BeforeZomiqStarts = [&] {
        ++calls;
        copied_before = ZomiqCore::get().isInit;
    };
    Zomiq::init();
    EXPECT_EQ(calls, 0);
    // Three frames rather than one, so that a hook called again on a later frame would raise calls
    // above 1.
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(copied_before);
}

TEST_F(StartupTest, StartUpReplacesANameSetBeforeIt)
{
    EXPECT_EQ(Zomiq::getLoginNextScene(), "");
    Zomiq::setLoginNextScene("Elsewhere");
    EXPECT_EQ(Zomiq::getLoginNextScene(), "Elsewhere");
    // Init overwrites the login scene with "start", so a caller's own name has to be set after
    // start-up to last.
    Zomiq::init();
    EXPECT_EQ(Zomiq::getLoginNextScene(), "start");
    Zomiq::setProfilePreviouseScene("X");
    EXPECT_EQ(Zomiq::getProfilePreviouseScene(), "X");
}

TEST_F(StartupTest, ShowLogoIsTrueBeforeStartUpAndTheSettingAfter)
{
    // Set to false so that the true returned before start-up cannot have come from the setting.
    FromZomiq::get().ShowLogo = false;
    EXPECT_TRUE(Zomiq::ShowLogo());
    Zomiq::init();
    EXPECT_FALSE(Zomiq::ShowLogo());
}

TEST_F(StartupTest, OperationsThatNeedTheOverlayStartThePlatform)
{
    const std::vector<std::pair<const char*, std::function<void()>>> starters = {
        {"ActivateMainCanvas", [] { Zomiq::ActivateMainCanvas(); }},
        {"DeActivateMainCanvas", [] { Zomiq::DeActivateMainCanvas(); }},
        {"ShowMessageDialog", [] { Zomiq::ShowMessageDialog("hello", "ok"); }},
        {"Toast", [] { Zomiq::Toast("hello", 2); }},
        {"LoadScene", [] { Zomiq::LoadScene("ZomiqLogin"); }},
        {"ShowDailyGiftScene", [] { Zomiq::ShowDailyGiftScene(); }},
        {"HideUserWallet", [] { Zomiq::HideUserWallet(); }},
    };
    for (const auto& [name, call] : starters) {
        SCOPED_TRACE(name);
        // Every starter needs a platform that has not started, so the fixture is rebuilt by hand.
        // Tearing down first keeps the calls paired with the SetUp before this body and the
        // TearDown after it.
        TearDown();
        SetUp();
        call();
        EXPECT_TRUE(Zomiq::getIsInit());
        EXPECT_TRUE(core().mainCanvas);
    }
}

TEST_F(StartupTest, StoredValueOperationsDoNotStartThePlatform)
{
    // The results are dropped on purpose: what counts is that none of these calls starts the
    // platform or makes the canvas.
    Zomiq::SetLang(0);
    Zomiq::GetLang();
    Zomiq::IsDialogVisible();
    Zomiq::PlayClick();
    Zomiq::ShowLeagueMessageBox("x", true);
    Zomiq::setLeaguePreviouseScene("start");
    Zomiq::GetCoin();
    EXPECT_FALSE(Zomiq::getIsInit());
    EXPECT_FALSE(core().mainCanvasCreated);
}

// Each overlay user holds the canvas: a release while it is set leaves the canvas up.
TEST_F(StartupTest, ReleasingTheCanvasHidesItOnlyWhenNothingUsesIt)
{
    Zomiq::init();
    frames(1);
    const std::vector<std::pair<const char*, bool ZomiqCore::*>> flags = {
        {"wallet bar", &ZomiqCore::isWalletShown},
        {"dialog", &ZomiqCore::isDialogShown},
        {"log view", &ZomiqCore::isLogShown},
        {"log button", &ZomiqCore::isLogButtonShown},
        {"door transition", &ZomiqCore::isSceneSwitching},
    };
    for (const auto& [name, flag] : flags) {
        SCOPED_TRACE(name);
        // Clearing all the flags first leaves the one raised next as the sole holder, so each is
        // shown to be enough alone.
        for (const auto& [other, other_flag] : flags)
            core().*other_flag = false;
        core().*flag = true;
        Zomiq::ActivateMainCanvas();
        Zomiq::DeActivateMainCanvas();
        EXPECT_TRUE(canvas_shown());
        // Writing the flag does not touch the canvas. It goes down through the second release,
        // which now finds no holder.
        core().*flag = false;
        Zomiq::DeActivateMainCanvas();
        EXPECT_FALSE(canvas_shown());
    }
}

TEST_F(StartupTest, TheOverlayIsMadeOnceEvenWhenItsInstanceIsDestroyed)
{
    Zomiq::init();
    engine::destroy(*core().mainCanvas);
    frames(1);
    EXPECT_FALSE(core().mainCanvas);
    // Activating again does not replace the destroyed instance, so mainCanvas can be empty on a
    // started platform.
    Zomiq::ActivateMainCanvas();
    EXPECT_FALSE(core().mainCanvas);
    EXPECT_EQ(count_roots_named(eng().persistent_scene(), "MainCanvas"), 0);
}

TEST_F(StartupTest, AMissingHostTemplateStillGivesARoutineHost)
{
    // Rebuilds the fixture with the engine's SetUp alone, passing over the shell's own, so the
    // store and the content folder have to be handed over here before init.
    TearDown();
    ResetPlatformState();
    CoreServices::get().prefs = &store;
    CoreServices::get().content_dir = STORYBOOK_CONTENT_DIR;
    EngineTest::SetUp();
    Zomiq::init();
    EXPECT_TRUE(Zomiq::getIsInit());
    EXPECT_TRUE(core().routineHost);
    // Start-up counts as done even without an overlay: getIsInit() does not promise a canvas.
    EXPECT_FALSE(core().mainCanvas);
    EXPECT_TRUE(logged_containing("overlay canvas cannot be made"));
}

} // namespace
