/*
 * Drives the dashboard's main tabs against the fake server and checks what is on screen before,
 * during and after each answer. A tab's first visit sets isLoading and draws when the answer
 * arrives; a later visit draws the cached list at once and refreshes behind it. An answer is drawn
 * only while its panel is still current, yet it ends the wait in either case, and a failure ends
 * it with a message. The last test goes through login, dashboard and log-out in one run, so its
 * steps depend on the state left by the ones before.
 */
#include <string>

#include "engine/ui/button.h"
#include "shell/dash_board_fixture.h"
#include "shell/log_out_scene_ui.h"
#include "shell/login_ui.h"

namespace {

using test_support::FixtureUser;

TEST_F(DashBoardTest, ALoggedOutVisitorIsAskedToLogInAndTheButtonLeadsThere)
{
    open(kDashboardScene);
    // The dialog may still be in the queue or already be up, so both places are counted: 0 + 1 and
    // 1 + 0 both pass, while a second dialog would make the sum 2.
    ASSERT_EQ(core().dialogQueue.size() + (core().isDialogShown ? 1u : 0u), 1u);
    EXPECT_FALSE(ui().isLoading);
    EXPECT_EQ(requests_to("/users/"), 0u);
    auto* alert = core().messageAlert.get();
    // The panel can come up some frames after the scene opens, so the buttons are looked at only
    // once it is active.
    ASSERT_TRUE(run_until([&] { return alert && alert->active_self(); }));
    // The way to the login scene hangs on the button named CancelButton; the Yes button is hidden
    // in this dialog.
    auto* cancel = alert->find_child("Panel/Buttons/CancelButton")->get_component<engine::Button>();
    EXPECT_TRUE(cancel->object().active_self());
    EXPECT_FALSE(alert->find_child("Panel/Buttons/YesButton")->active_self());
    cancel->on_click.invoke("test");
    EXPECT_TRUE(arrived("ZomiqLogin"));
}

// Nothing is settled between opening the scene and reading the labels, so the values must come
// from the stored user and not from an answer.
TEST_F(DashBoardTest, TheUserInfoTabShowsTheCachedUserAtOnce)
{
    logged_in_user();
    open(kDashboardScene);
    EXPECT_TRUE(shown(ui().UserInfoGroup));
    EXPECT_FALSE(ui().isLoading);
    auto* info = ui().UserInfoGroup->get_component<DashboardUserInfo>();
    EXPECT_EQ(info->nickName->text_utf8(), FixtureUser::nickname);
    EXPECT_EQ(info->Gem->text_utf8(), "12");
    EXPECT_EQ(info->newMsg->text_utf8(), " -");
}

TEST_F(DashBoardTest, AListTabWaitsForItsFirstAnswerThenDrawsTheCacheAtOnce)
{
    logged_in_user();
    open(kDashboardScene);
    // The answer is held back so the wait is seen on a frame however busy the machine is.
    server.once("/users/myMessages",
                test_support::delayed(fixture_answer("/users/myMessages"),
                                      std::chrono::milliseconds(300)));
    ui().getMessagesList();
    EXPECT_TRUE(ui().isLoading);
    // A second tab pressed while loading does nothing.
    ui().showFriends();
    EXPECT_EQ(ui().currentPanel, "MessagesGroup");
    // The call sets the flag, but the loading panel follows it on the next frame.
    frames(1);
    EXPECT_TRUE(shown(ui().LoadingGroup));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(ui().isLoading);
    EXPECT_FALSE(shown(ui().LoadingGroup));
    EXPECT_TRUE(shown(ui().MessagesGroup));
    engine::ScrollList& list = rows_of(ui().MessageListGroup);
    ASSERT_EQ(list.row_count(), 1u);
    EXPECT_EQ(text_of(list.row(0), 1), "Sara");
    EXPECT_FLOAT_EQ(list.content->transform().size_delta().y, 60);

    // The second visit draws the cached list before the answer comes.
    ui().showFriends();
    // The friends tab has to finish first: while isLoading is set a tab press is ignored, and the
    // second visit to the messages would not happen.
    ASSERT_TRUE(settle());
    // The refresh behind the second visit is refused on purpose. The row that was drawn from the
    // cache must survive it, and the panel must stay open.
    server.on("/users/myMessages", {200, test_support::error_envelope("999")});
    ui().getMessagesList();
    EXPECT_FALSE(ui().isLoading);
    EXPECT_TRUE(shown(ui().MessagesGroup));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(shown(ui().MessagesGroup));
    EXPECT_EQ(rows_of(ui().MessageListGroup).row_count(), 1u);
}

// League rows are 90 units high where message rows are 60, so a single row gives a content height
// of 90.
TEST_F(DashBoardTest, TheLeaguesTabStacksItsRowsNinetyUnitsApart)
{
    logged_in_user();
    open(kDashboardScene);
    ui().MyLeagues();
    ASSERT_TRUE(settle());
    engine::ScrollList& list = rows_of(ui().LeaguesContainer);
    ASSERT_EQ(list.row_count(), 1u);
    EXPECT_FLOAT_EQ(list.content->transform().size_delta().y, 90);
    EXPECT_EQ(text_of(list.row(0), 1), "Winter readers" + Zomiq::GetFromLangFile("LeagueName", true) + " : ");
}

TEST_F(DashBoardTest, TopScoresFillTheirThreePagesAndARowAsksThatPlayerForFriendship)
{
    using json = nlohmann::ordered_json;
    // Makes n players whose ids join the prefix and the index, such as "m0" to "m3" for four month
    // rows, so a request shows which page and which row it came from.
    const auto rows = [](int n, const char* who) {
        json list = json::array();
        for (int i = 0; i < n; ++i)
            list.push_back({{"id", std::string(who) + std::to_string(i)}, {"NickName", who}, {"score", "10"}});
        return list;
    };
    server.on("/general/TopScores/*",
              {200, test_support::ok_envelope({{"TopScores", {{"week", rows(10, "w")}, {"month", rows(4, "m")},
                                                              {"total", json::array()}}}})});
    logged_in_user();
    open(kDashboardScene);
    ui().TopScores();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(shown(ui().TopScoresGroup));
    // Each page is sized by its own list at 60 units a row: 10 rows give 600, 4 give 240 and an
    // empty list gives 0.
    EXPECT_FLOAT_EQ(ui().TopScoresWeek->transform().size_delta().y, 600);
    EXPECT_FLOAT_EQ(ui().TopScoresMonth->transform().size_delta().y, 240);
    EXPECT_FLOAT_EQ(ui().TopScoresTotal->transform().size_delta().y, 0);
    EXPECT_TRUE(ui().TopScoresTabs[0]->active_self());
    EXPECT_EQ(text_of(rows_of(ui().TopScoresWeek).row(2), 0), "3");

    ui().SelectTab(1);
    EXPECT_FALSE(ui().TopScoresTabs[0]->active_self());
    EXPECT_TRUE(ui().TopScoresTabs[1]->active_self());
    // Row 2 of the month page belongs to the player "m2"; an id starting with "w" here would mean
    // that the tab and its rows had come apart.
    rows_of(ui().TopScoresMonth).row(2)->find_child("Request")->get_component<engine::Button>()->on_click.invoke("test");
    ASSERT_TRUE(settle());
    EXPECT_EQ(last_request_to("/users/sendFriendRequest")->field("friend_id"), "m2");
    EXPECT_FALSE(ui().isLoading);
    EXPECT_TRUE(ui().message->object().active_self());
}

// One way for a first load to fail; all of them must end in the same visible state.
struct FailureCase {
    const char* what;
    test_support::FakeReply reply;
};

TEST_F(DashBoardTest, EveryFailedFirstLoadEndsTheLoadingState)
{
    // Two of these cases arrive with HTTP status 200, so the status code alone cannot decide: the
    // body must also parse and must not be an error envelope.
    const FailureCase cases[] = {
        {"refused", {200, test_support::error_envelope("999")}},
        {"server error", test_support::http_error(500)},
        {"connection dropped", test_support::closed_abruptly()},
        {"not an answer", {200, "<html>oops</html>"}},
    };
    logged_in_user();
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene is opened again for each case, so the message checked at the end belongs to
        // this failure and not to the one before.
        open(kDashboardScene);
        server.once("/users/myMessages", c.reply);
        ui().getMessagesList();
        ASSERT_TRUE(settle());
        EXPECT_FALSE(ui().isLoading);
        EXPECT_FALSE(shown(ui().MessagesGroup));
        ASSERT_TRUE(ui().message->object().active_self());
        EXPECT_EQ(ui().message->text_utf8(), Zomiq::translate("ConnectionFailed"));
    }
}

// With the panel name changed while the answer is under way, the rows must not be built at all,
// not merely be hidden.
TEST_F(DashBoardTest, AnAnswerForATabTheUserLeftIsNotDrawnButEndsTheWait)
{
    logged_in_user();
    open(kDashboardScene);
    ui().getMessagesList();
    // Leaving through an operation that does not check the loading state.
    ui().currentPanel = "FriendSearchGroup";
    ASSERT_TRUE(settle());
    EXPECT_FALSE(ui().isLoading);
    EXPECT_FALSE(shown(ui().MessagesGroup));
    EXPECT_EQ(rows_of(ui().MessageListGroup).row_count(), 0u);
}

// The argument has three outcomes: a known name shows that panel and ends the loading state, an
// unknown name hides the panels without loading, and nullopt is what turns loading on.
TEST_F(DashBoardTest, ShowPanelWithAnUnknownNameHidesEverythingWithoutLoading)
{
    logged_in_user();
    open(kDashboardScene);
    ui().showPanel(std::string("NoSuchPanel"));
    EXPECT_FALSE(ui().isLoading);
    EXPECT_FALSE(shown(ui().UserInfoGroup));
    ui().showPanel(std::nullopt);
    EXPECT_TRUE(ui().isLoading);
    ui().showPanel(std::string("FriendsGroup"));
    EXPECT_FALSE(ui().isLoading);
    EXPECT_TRUE(shown(ui().FriendsGroup));
}

// The fixture user logs in on the login scene, sees the dashboard filled, and logs out on the
// profile scene, which empties the store.
TEST_F(DashBoardTest, AFixtureUserLogsInSeesTheDashboardAndLogsOut)
{
    open("ZomiqLogin");
    auto& login = screen<LoginUI>();
    login.ShowLogin();
    type_into(login.LoginGroup.get(), "username", std::string(FixtureUser::username));
    type_into(login.LoginGroup.get(), "password", std::string(FixtureUser::password));
    login.Login();
    // The login scene is left only after the login answer, so waiting for the next scene also
    // waits for the stored user that the dashboard reads.
    ASSERT_TRUE(arrived("start"));

    open(kDashboardScene);
    EXPECT_EQ(ui().UserInfoGroup->get_component<DashboardUserInfo>()->nickName->text_utf8(), FixtureUser::nickname);
    ui().showFriends();
    ASSERT_TRUE(settle());
    EXPECT_GT(rows_of(ui().FriendsListGroup).row_count(), 0u);

    open("ZomiqProfileScene");
    auto& profile = screen<LogOutSceneUi>();
    EXPECT_EQ(profile.name->text_utf8(), FixtureUser::nickname);
    // Earlier steps may have synced already, so the count is taken just before the log-out, which
    // must add exactly one.
    const std::size_t syncs = requests_to("/auth/Sync");
    profile.LogOut();
    ASSERT_TRUE(arrived("ZomiqLogin"));
    EXPECT_EQ(requests_to("/auth/Sync"), syncs + 1);
    EXPECT_FALSE(Zomiq::IsLoggedIn());
    EXPECT_EQ(SafeVar::GetString(RequestNames::UserUsername, ""), "");
    // With the store emptied, the username falls back to the given default and the language reads
    // -1, so the chosen language does not outlive the log-out either.
    EXPECT_EQ(Zomiq::GetLang(), -1);
}

} // namespace
