/*
 * Tests the profile scene and the login gate for guests and for account holders. Logging out as a
 * guest just leads to the login scene, while an account is first synced with the server and is
 * kept if that sync fails. What the screens show comes from the store, so the tests fill or empty
 * it before they open a scene.
 */
#include <algorithm>
#include <string>

#include "core/wallet_keys.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "shell/account_fixture.h"
#include "shell/log_out_scene_ui.h"

namespace {

class ProfileTest : public AccountTest {
protected:
    LogOutSceneUi& ui() { return screen<LogOutSceneUi>(); }
};

TEST_F(ProfileTest, AGuestSeesLogInAndIsTakenToTheLoginSceneWithoutARequest)
{
    open("ZomiqProfileScene");
    EXPECT_EQ(ui().LogOutText->text_utf8(), Zomiq::translate("Login"));
    // Drops whatever opening the scene has sent, so the count below covers the log-out alone.
    server.clear_requests();
    ui().LogOut();
    EXPECT_TRUE(arrived("ZomiqLogin"));
    EXPECT_EQ(requests_to("/auth/Sync"), 0u);
}

TEST_F(ProfileTest, TheWalletReadsAfterOneSpace)
{
    // The coins are added before the scene opens, so the labels are filled with the new amount.
    Zomiq::AddCoin(120);
    open("ZomiqProfileScene");
    EXPECT_EQ(ui().coins->text_utf8(), " 120");
    EXPECT_EQ(ui().gems->text_utf8(), " 0");
}

TEST_F(ProfileTest, ALogOutWhoseSyncFailsKeepsEverythingAndSaysSo)
{
    save_fixture_account();
    open("ZomiqProfileScene");
    server.once("/auth/Sync", test_support::http_error(503));
    ui().LogOut();
    EXPECT_TRUE(ui().Loading->active_self());
    ASSERT_TRUE(settle());
    EXPECT_FALSE(ui().Loading->active_self());
    EXPECT_TRUE(Zomiq::IsLoggedIn());
    // The stored username must outlast the failed sync, or the user would look logged in without
    // an account to sync again.
    EXPECT_EQ(SafeVar::GetString(RequestNames::UserUsername, ""), test_support::FixtureUser::username);
    EXPECT_EQ(eng().active_scene_name(), "ZomiqProfileScene");
    // The transport's own connection dialog may come first; ours waits in the queue.
    const auto& queue = core().dialogQueue;
    EXPECT_TRUE(std::any_of(queue.begin(), queue.end(),
                            [](const QueuedDialog& d) { return d.message == Zomiq::translate("logoutFailed"); }));
}

TEST_F(ProfileTest, WithoutTheLogoSettingTheLogosHide)
{
    for (const bool logo : {true, false}) {
        SCOPED_TRACE(logo);
        core().ShowLogo = logo;
        open("ZomiqProfileScene");
        for (const auto& o : ui().zomiq)
            EXPECT_EQ(o->active_self(), logo);
    }
}

TEST_F(ProfileTest, TheLoginGateStepsAsideForAnAccountAndLeadsAnyoneElseToLogIn)
{
    for (const bool account : {true, false}) {
        SCOPED_TRACE(account);
        // The account pass runs first and leaves its data in the store, so the guest pass has to
        // empty it.
        if (account)
            save_fixture_account();
        else
            store.delete_all();
        open("ZomiqShop");
        engine::Object& target = engine::create_object("Feature");
        engine::Object& gate = engine::create_object("Gate");
        gate.add_component<engine::Button>();
        // The target is set before the first frame, on which the gate decides which of the two
        // objects stays active.
        gate.add_component<GoToLogin>().Target = &target;
        frames(1);
        EXPECT_EQ(target.active_self(), account);
        EXPECT_EQ(gate.active_self(), !account);
        if (!account) {
            gate.get_component<engine::Button>()->on_click.invoke("test");
            EXPECT_TRUE(arrived("ZomiqLogin"));
        }
    }
}

} // namespace
