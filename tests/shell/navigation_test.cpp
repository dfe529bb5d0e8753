/*
 * Checks how a scene change runs behind two sliding doors, and what happens when it is refused,
 * fails, is cut short or goes without doors. Zomiq::LoadScene sets the switching flags and starts
 * the doors closing; the scene changes once they are closed, then they open and the flags clear.
 * The tests step frames by hand and compare flags, canvas and door positions at chosen moments.
 * Later tests cover the Show operations and the state they leave in the core.
 */
#include <functional>

#include "engine/audio/audio_source.h"
#include "shell/shell_fixture.h"
#include "engine/ui/image.h"
#include "shell/main_canvas_controller.h"
#include "shell/zomiq_scene_loader.h"

namespace {

class NavigationTest : public ShellTest {
protected:
    void SetUp() override
    {
        // Has to run first, because it resets the platform state and would undo the wallet setting
        // made below.
        ShellTest::SetUp();
        // Without the wallet bar nothing else holds the canvas, so its release shows.
        FromZomiq::get().ShowUserWallet = false;
        Zomiq::init();
        frames(2);
    }
    // Dereferences a static pointer, so it may be called only after Zomiq::init() has set up the
    // overlay.
    ZomiqSceneLoader& loader() { return *ZomiqSceneLoader::sceneLoader; }
    // There is no range check; the tests pass 0 or 1.
    float door_x(int i) { return loader().sliders[static_cast<std::size_t>(i)]->transform().position().x; }
};

TEST_F(NavigationTest, DoorsCloseBeforeTheSceneChangesAndOpenAfterIt)
{
    Zomiq::LoadScene("ZomiqLogin");
    EXPECT_TRUE(core().isSceneSwitching);
    EXPECT_TRUE(ZomiqSceneLoader::IsSwitchingScene());
    EXPECT_TRUE(core().sceneLoadSource->is_playing());
    EXPECT_TRUE(canvas_shown());

    bool changed_before_closed = false;
    int frames_to_change = 0;
    // The cap of 600 frames ends the loop with a failed check instead of a hang if the scene never
    // changes.
    while (eng().active_scene_name() != "ZomiqLogin" && frames_to_change < 600) {
        frames(1);
        ++frames_to_change;
        // Looks at the doors on the very frame the new scene appears, as one frame later they may
        // already be opening.
        if (eng().active_scene_name() == "ZomiqLogin" && !loader().doorsClosed())
            changed_before_closed = true;
    }
    EXPECT_FALSE(changed_before_closed);
    // The closing move takes its second; the load itself was ready long before.
    EXPECT_GE(frames_to_change, 60);
    // Sixty frames make up the one-second move; the four above that leave room for starting it and
    // for the scene swap.
    EXPECT_LE(frames_to_change, 64);
    const float centre = loader().transform().position().x;
    EXPECT_FLOAT_EQ(door_x(0), centre - 270);
    EXPECT_FLOAT_EQ(door_x(1), centre + 270);
    EXPECT_TRUE(core().isSceneSwitching);
    EXPECT_TRUE(canvas_shown());

    // The two waits bracket the opening move: still switching after 0.45 seconds, finished after
    // 0.55.
    run_for(0.45);
    EXPECT_TRUE(core().isSceneSwitching);
    EXPECT_TRUE(canvas_shown());
    run_for(0.1);
    EXPECT_FALSE(core().isSceneSwitching);
    EXPECT_FALSE(ZomiqSceneLoader::IsSwitchingScene());
    EXPECT_FALSE(canvas_shown());
    // The doors have changed sides compared with the closed state: door 0 went from 270 left of
    // the centre to 270 right of it, and door 1 the other way.
    EXPECT_FLOAT_EQ(door_x(0), centre + 270);
    EXPECT_FLOAT_EQ(door_x(1), centre - 270);
}

TEST_F(NavigationTest, ARequestDuringATransitionIsDropped)
{
    Zomiq::LoadScene("ZomiqLogin");
    run_for(0.5);
    // This request comes while the doors close, the next about 1.5 seconds in, while they open.
    // The long wait at the end shows that neither was queued for later.
    Zomiq::LoadScene("ZomiqShop");
    run_for(1.0);
    Zomiq::LoadScene("ZomiqShop");
    run_for(2.0);
    EXPECT_EQ(eng().active_scene_name(), "ZomiqLogin");
    EXPECT_FALSE(core().isSceneSwitching);
    EXPECT_FALSE(canvas_shown());
}

TEST_F(NavigationTest, AFailedLoadOpensTheDoorsAndNavigationGoesOn)
{
    core().isSceneSwitching = true;
    // Goes to the loader directly with the flag set by hand, because LoadScene turns an unknown
    // name away before the doors move. This way the failure happens behind closed doors.
    loader().SetFadeOutToLvl("NoSuchScene");
    run_for(2.0);
    EXPECT_TRUE(logged_containing("NoSuchScene"));
    EXPECT_EQ(eng().active_scene_name(), "start");
    EXPECT_FALSE(core().isSceneSwitching);
    EXPECT_FALSE(ZomiqSceneLoader::IsSwitchingScene());
    EXPECT_FALSE(canvas_shown());

    Zomiq::LoadScene("ZomiqLogin");
    run_for(2.0);
    EXPECT_EQ(eng().active_scene_name(), "ZomiqLogin");
}

TEST_F(NavigationTest, HidingTheCanvasMidTransitionStillChangesTheSceneAndClearsTheFlags)
{
    Zomiq::LoadScene("ZomiqLogin");
    run_for(0.3);
    // Without the canvas the doors can no longer finish their move. The flags must clear at once,
    // or each later request would be dropped as if a transition were still running.
    core().mainCanvas->set_active(false);
    EXPECT_FALSE(core().isSceneSwitching);
    EXPECT_FALSE(ZomiqSceneLoader::IsSwitchingScene());
    frames(2);
    EXPECT_EQ(eng().active_scene_name(), "ZomiqLogin");
    Zomiq::LoadScene("ZomiqShop");
    run_for(2.0);
    EXPECT_EQ(eng().active_scene_name(), "ZomiqShop");
}

TEST_F(NavigationTest, AnUnknownSceneNameIsLoggedAndChangesNothing)
{
    Zomiq::LoadScene("NoSuchScene");
    EXPECT_TRUE(logged_containing("no scene named 'NoSuchScene'"));
    EXPECT_FALSE(core().isSceneSwitching);
    EXPECT_FALSE(ZomiqSceneLoader::IsSwitchingScene());
    // Gives a wrongly started transition time to show itself before the scene is checked.
    run_for(0.5);
    EXPECT_EQ(eng().active_scene_name(), "start");
}

TEST_F(NavigationTest, WithoutTheDoorsTheSceneLoadsDirectlyAndSilently)
{
    FromZomiq::get().UseSceneLoader = false;
    Zomiq::LoadScene("ZomiqShop");
    EXPECT_FALSE(core().isSceneSwitching);
    EXPECT_FALSE(core().sceneLoadSource->is_playing());
    EXPECT_TRUE(canvas_shown());
    // No doors means no one-second wait: two frames are enough for the new scene.
    frames(2);
    EXPECT_EQ(eng().active_scene_name(), "ZomiqShop");
    EXPECT_TRUE(canvas_shown());
}

TEST_F(NavigationTest, EachShowOperationOpensItsScene)
{
    // The direct load keeps the table quick, with two frames a row instead of a full door
    // transition.
    FromZomiq::get().UseSceneLoader = false;
    const std::vector<std::pair<std::function<void()>, const char*>> table = {
        {[] { Zomiq::ShowLeagueScene(); }, "ZomiqLeagues"},
        {[] { Zomiq::ShowFriendsScene(); }, "ZomiqFriends"},
        {[] { Zomiq::ShowFriendsRequestScene(); }, "ZomiqFriendsRequests"},
        {[] { Zomiq::ShowNewFriendScene(); }, "ZomiqNewFriend"},
        {[] { Zomiq::ShowChatScene(); }, "ZomiqChat"},
        {[] { Zomiq::ShowMessagesListScene(); }, "ZomiqMessagesList"},
        {[] { Zomiq::ShowSendMessageScene(); }, "ZomiqSendMessage"},
        {[] { Zomiq::ShowLeaderBoardScene("book-3"); }, "ZomiqLeaderBoard"},
        {[] { Zomiq::ShowProfileScene(); }, "ZomiqProfileScene"},
        {[] { Zomiq::ShowShopScene(); }, "ZomiqShop"},
        {[] { Zomiq::ShowDailyGiftScene(); }, "ZomiqDailyGiftScene"},
        {[] { Zomiq::ShowSocialMediaScene(); }, "ZomiqSocialMedia"},
        {[] { Zomiq::ShowSocialMedia(); }, "ZomiqSocialMedia"},
        {[] { Zomiq::ShowMoreGamesScene(); }, "ZomiqMoreGames"},
    };
    for (const auto& [show, scene] : table) {
        SCOPED_TRACE(scene);
        show();
        frames(2);
        EXPECT_EQ(eng().active_scene_name(), scene);
    }
    // The level was set by the leaderboard row and must survive the scenes opened after it.
    EXPECT_EQ(core().currentLevel, "book-3");
}

TEST_F(NavigationTest, TheSendMessageSceneKeepsItsRecipient)
{
    FriendModel friend_model;
    friend_model.NickName = "Tara";
    Zomiq::ShowSendMessageScene(friend_model);
    ASSERT_TRUE(core().messageRecipient);
    EXPECT_EQ(core().messageRecipient->NickName, "Tara");
}

TEST_F(NavigationTest, TheShopButtonRemembersWhereTheShopReturns)
{
    FromZomiq::get().UseSceneLoader = false;
    auto* canvas = core().mainCanvas->get_component<MainCanvasController>();
    canvas->openShop();
    frames(2);
    EXPECT_EQ(eng().active_scene_name(), "ZomiqShop");
    EXPECT_EQ(core().shopReturnScene, "start");
    // Opened from within the shop, the button must keep "start"; storing the current scene would
    // make the shop return to itself.
    canvas->openShop();
    frames(2);
    EXPECT_EQ(core().shopReturnScene, "start");
}

TEST_F(NavigationTest, DoorsTakeTheDoorColourAndTheLeftDoorIsTurned)
{
    EXPECT_EQ(core().mainCanvas->get_component<MainCanvasController>()->LeftPanel->color(), engine::Color::white());
    const auto& left = loader().sliders[1]->transform();
    // The pivot is on the door's left edge, so the half turn makes the door reach to the left of
    // its position.
    EXPECT_EQ(left.pivot(), (engine::Vec2{0, 0.5f}));
    // The absolute value accepts 180 and -180, which are the same turn.
    EXPECT_NEAR(std::abs(left.local_euler_angles().z), 180, 0.01);
}

} // namespace
