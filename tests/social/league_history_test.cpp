/*
 * Drives the history and top scores panels of the leagues scene through their real buttons,
 * against JSON scripted on a fake server, and then reads the live UI objects. Replies have to be
 * registered before the press that asks for them. `open_history` goes from the league card over
 * its overview to the history, and `open_top_scores` goes on from there to the scorers of one row.
 * Presses that send a request raise `isLoading`, and `settle` runs frames until the answer has
 * been handled. Core settings, the link opener and the game callback live outside the fixture, so
 * tests set them again before relying on them.
 */
#include <nlohmann/json.hpp>

#include "core/from_zomiq.h"
#include "engine/services/links.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "shell/message_canvas_controller.h"
#include "social/league_card.h"
#include "social/leagues_fixture.h"
#include "social/leagues_ui.h"
#include "social/messages_kit.h"

namespace {

using nlohmann::ordered_json;

// A running league of level 2 that the player joined with `joined`.
ordered_json joined_league(int joined)
{
    // The dates enclose the fixed clock of 10 March 2026, so the league counts as running whatever
    // `joined` is. Id 7 and level 2 have to agree with the middle entry of `three_levels`, which
    // is how a history row is recognised as the player's own.
    return {{"id", "7"},     {"name", "Spring cup"}, {"start", "2026-03-01 00:00:00"}, {"finish", "2026-03-20 00:00:00"},
            {"level", "2"}, {"user_joined", joined}, {"price_c0", "0"}};
}

ordered_json history_entry(std::string id, std::string level, int users)
{
    // Only the user count travels as a number here; the id and the level are text.
    return {{"id", id}, {"level", level}, {"user_count", users}, {"name", "Spring cup"}};
}

ordered_json scorer(int id, std::string nickname, int score)
{
    // Id and score are sent as text although the callers pass numbers. The player of these tests
    // has id 41, so a scorer with that id is the own row.
    return {{"id", std::to_string(id)}, {"NickName", nickname}, {"score", std::to_string(score)}};
}

// Adds to the scene fixture a recording link opener, a saved user and the steps that lead to the
// history and the top scores.
class LeagueHistoryTest : public LeaguesSceneTest {
protected:
    LeagueHistoryTest()
    {
        // The opener records each address in `links` and reports success, so no browser starts. It
        // holds `this`, which ties it to the fixture of the running test; the next fixture
        // installs its own.
        engine::set_link_opener([this](const std::string& url) -> engine::Status {
            links.push_back(url);
            return engine::Status(engine::Ok{});
        });
        SafeVar::SetString(RequestNames::UserInfoSaved,
                           ordered_json{{"user_data", test_support::fixture_user_data()}}.dump());
        // With this switch on, scorer rows get their press handlers. A test that wants plain rows
        // has to turn it off before the rows are built.
        ZomiqCore::get().ReferToZomiq = true;
    }

    // A reply the history request gets: a body, or a scripted failure.
    struct FakeReplyOrBody {
        // Used only when `reply` is empty, and then sent with status 200. A refusal by the server
        // is therefore a body holding an error envelope, while HTTP errors and cut connections
        // need `reply`.
        std::string body;
        std::optional<test_support::FakeReply> reply;
        void serve(test_support::FakeServer& s, const std::string& path) const
        {
            s.on(path, reply ? *reply : test_support::FakeReply{200, body});
        }
    };

    LeaguesUI& ui() { return controller<LeaguesUI>(); }

    // Opens the scene with one joined league and presses "continue" on its overview.
    void open_history(int joined, const FakeReplyOrBody& history)
    {
        // Both replies are in place before the scene loads, since loading asks for the league list
        // at once. The list holds a single league, which makes child 0 of the container its card.
        server.on("/users/getLeagues", {200, test_support::ok_envelope({{"Leagues", ordered_json::array({joined_league(joined)})}})});
        history.serve(server, "/users/GetLeagueHistory");
        log_in();
        hints_seen();
        open("ZomiqLeagues");
        ui().Container->child(0)->get_component<latest_league_layout>()->raise_clicked();
        auto* overview = ui().LeagueOverview->get_component<LeagueOverview>();
        EXPECT_EQ(overview->btnText->text_utf8(), Zomiq::translate("continue"));
        overview->btn->click();
        // Checked before any frame runs: the press itself has to raise the loading state, not the
        // later answer.
        EXPECT_TRUE(ui().isLoading);
        settle();
    }
    // Wraps the entries in a successful envelope and hands them to the overload above, so both
    // kinds of test walk the same path.
    void open_history(int joined, const ordered_json& entries)
    {
        open_history(joined, FakeReplyOrBody{test_support::ok_envelope({{"LeagueHistory", entries}})});
    }
    // Waits for two things, because an answered request alone does not show that the controller
    // has finished with it. One more frame then runs before the caller looks at the objects.
    void settle()
    {
        engine::HttpClient& client = engine_->module<engine::HttpModule>().client();
        run_until([&] { return client.in_flight() == 0 && !ui().isLoading; });
        engine_->step(1.0 / 60.0);
    }

    // The live rows of a list content, in order.
    static std::vector<engine::Object*> rows(const engine::Ref<engine::Object>& content) { return shown_rows(*content); }
    // The colour sits on the row's first child, not on the row object, so a change in the order of
    // a row's children would break this.
    static engine::Color tint(const engine::Object& row) { return row.child(0)->get_component<engine::Image>()->color(); }
    // Rows lower in the list have a more negative y; the sign is turned so that a row at y = -240
    // reads as 240 from the top.
    static float top_inset(const engine::Object& row) { return -row.transform().anchored_position().y; }

    // A history of three levels, the league's own level second.
    static ordered_json three_levels()
    {
        return ordered_json::array({history_entry("6", "1", 40), history_entry("7", "2", 25), history_entry("8", "3", 9)});
    }

    // Opens the top scores of the second history row.
    void open_top_scores(const ordered_json& data)
    {
        // The wildcard takes any league id, so a test that cares which league was asked for has to
        // look at the recorded request.
        server.on("/general/LeagueTopScore/*", {200, test_support::ok_envelope(data)});
        open_history(1, three_levels());
        // Row 1 is the entry with id 7. The history must have at least two rows for this index to
        // be valid.
        rows(ui().historyContent)[1]->get_component<engine::Button>()->click();
        EXPECT_TRUE(ui().isLoading);
        settle();
    }
    MessageCanvasController& dialog() { return *ZomiqCore::get().messageAlert->get_component<MessageCanvasController>(); }

    std::vector<std::string> links;
};

// Joined state 1 gives the own level a green tint and the play button; state 2 gives a red tint
// and no button. The other levels stay white in both cases.
TEST_F(LeagueHistoryTest, TheHistoryTintsTheOwnLevelByTheJoinedStateAndOffersPlayWhileStillPlaying)
{
    struct Case {
        int joined;
        engine::Color tint;
        bool play;
    };
    const Case cases[] = {{1, {0.5f, 1, 0.5f, 1}, true}, {2, {1, 0.5f, 0.5f, 1}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.joined);
        server.clear_requests();
        open_history(c.joined, three_levels());
        // The history request must be the last one sent, and it names the league of the pressed
        // card.
        EXPECT_EQ(server.requests().back().field("League_id"), "7");
        EXPECT_TRUE(ui().LeagueHistory->active_self());
        EXPECT_TRUE(ui().historyOpen);
        EXPECT_TRUE(ui().AlphaPanel->active_self());
        EXPECT_FALSE(ui().LoadingPanel->active_self());
        const auto shown = rows(ui().historyContent);
        ASSERT_EQ(shown.size(), 3u);
        auto* item = shown[1]->get_component<LeagueHistoryItem>();
        EXPECT_EQ(item->historyLvl->text_utf8(), Zomiq::translate("level") + " : 2");
        EXPECT_EQ(item->historyUsers->text_utf8(), Zomiq::translate("user") + " : 25");
        EXPECT_EQ(tint(*shown[1]), c.tint);
        EXPECT_EQ(tint(*shown[0]), engine::Color::white());
        EXPECT_EQ(tint(*shown[2]), engine::Color::white());
        // Rows are 120 high, so three of them start at 0, 120 and 240 and the content is 360 high.
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(top_inset(*shown[i]), 120.0f * static_cast<float>(i));
        EXPECT_EQ(ui().historyContent->transform().size_delta().y, 360);
        EXPECT_EQ(ui().playButton->active_self(), c.play);
    }
}

TEST_F(LeagueHistoryTest, PlayHandsOnlyALeagueStillPlayedToTheGame)
{
    for (int joined : {1, 2}) {
        SCOPED_TRACE(joined);
        std::vector<std::string> started;
        // The callback captures a vector that lives for one pass of the loop, so it has to be
        // replaced before anything can call it later; the line after the loop does that with an
        // empty callback.
        FromZomiq::get().StartLeagueGame = [&](const LeagueModel& l) { started.push_back(l.id); };
        // Without this reset the 7 set in the first pass would still be there in the second, where
        // the id must stay 0.
        ZomiqCore::get().currentLeagueId = 0;
        open_history(joined, three_levels());
        ui().playLeague();
        EXPECT_EQ(ZomiqCore::get().currentLeagueId, joined == 1 ? 7 : 0);
        EXPECT_EQ(started, joined == 1 ? std::vector<std::string>{"7"} : std::vector<std::string>{});
    }
    FromZomiq::get().StartLeagueGame = [](const LeagueModel&) {};
}

TEST_F(LeagueHistoryTest, RowsReadFromTheRightInPersian)
{
    // The language is switched before the scene opens, so the rows are already built for it.
    Zomiq::SetLang(1);
    open_top_scores({{"LeagueTopScores", ordered_json::array({scorer(51, "Lale", 290)})}});
    const engine::Object* level = rows(ui().historyContent)[0]->find_child("LevelSign");
    // Anchor and pivot at x = 1 tie the label to the right edge of its row. The same is expected
    // of the place number further down.
    EXPECT_EQ(level->transform().anchor_min().x, 1);
    EXPECT_EQ(level->transform().pivot().x, 1);
    auto* view = rows(ui().LeagueTopScoresContent)[0]->get_component<LeagueTopScoreLayOut>();
    EXPECT_EQ(view->topScoreNumber->object().transform().anchor_min().x, 1);
    EXPECT_EQ(view->topScoreNickName->alignment(), engine::TextAnchor::MiddleRight);
    // Only the alignment changes: a nickname in Latin letters keeps its order.
    EXPECT_EQ(view->topScoreNickName->text_utf8(), "Lale");
}

TEST_F(LeagueHistoryTest, AnEmptyHistoryOpensWithoutRows)
{
    // An empty list is a valid answer and still opens the panel: no rows, height 0, and the play
    // button as for any league still being played.
    open_history(1, ordered_json::array());
    EXPECT_TRUE(ui().LeagueHistory->active_self());
    EXPECT_TRUE(rows(ui().historyContent).empty());
    EXPECT_EQ(ui().historyContent->transform().size_delta().y, 0);
    EXPECT_TRUE(ui().playButton->active_self());
}

TEST_F(LeagueHistoryTest, AFailedHistoryClearsTheLoadingAndShowsAClosableBox)
{
    struct Case {
        const char* name;
        FakeReplyOrBody reply;
        const char* key;
    };
    // A refusal inside a readable envelope gives the league message, whereas a reply without an
    // envelope and a cut connection share the connection message.
    const Case cases[] = {
        {"refused", {test_support::error_envelope("999"), {}}, "LeagueError"},
        {"not an envelope", {"", test_support::http_error(500)}, "ConnectionError"},
        {"connection lost", {"", test_support::closed_abruptly()}, "ConnectionError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag belongs to the core object and outlives the scene, so each pass starts from a
        // known value.
        ZomiqCore::get().isLeagueBoxShown = false;
        open_history(1, c.reply);
        EXPECT_FALSE(ui().isLoading);
        EXPECT_FALSE(ui().LoadingPanel->active_self());
        EXPECT_FALSE(ui().LeagueHistory->active_self());
        EXPECT_FALSE(ui().historyOpen);
        EXPECT_TRUE(ui().MessageBox->active_self());
        EXPECT_EQ(ui().MessageBoxText->text_utf8(), Zomiq::translate(c.key));
        // Closing the box must leave the player in the leagues scene; the state is read one frame
        // after the call.
        ui().HideMessageBox();
        engine_->step(1.0 / 60.0);
        EXPECT_FALSE(ui().MessageBox->active_self());
        EXPECT_EQ(engine_->active_scene_name(), "ZomiqLeagues");
    }
}

TEST_F(LeagueHistoryTest, TopScoresListTheFirstPlacesAndThePlacesAroundThePlayer)
{
    ordered_json first = ordered_json::array();
    for (int i = 0; i < 30; ++i)
        first.push_back(scorer(100 + i, "Reader" + std::to_string(i), 900 - i));
    // Puts the player at index 4 with 880 points, between 897 and 895. Sorting by score would move
    // the row far down, so finding it at index 4 shows that the served order is kept.
    first[4] = scorer(41, "Mina", 880);
    ordered_json around = ordered_json::array({scorer(50, "Ali", 300), scorer(51, "Lale", 290), scorer(41, "Mina", 280),
                                              scorer(53, "Sara", 270), scorer(54, "Omid", 260)});
    open_top_scores({{"LeagueTopScores", first}, {"DependsOnUserScore", around}});
    // Comparing `rfind` from position 0 with 0 tests the start of the target, which leaves room
    // for whatever follows in the address.
    EXPECT_EQ(server.requests().back().target.rfind("/general/LeagueTopScore/7/30", 0), 0u);
    EXPECT_EQ(server.requests().back().field("user_id"), "41");
    EXPECT_TRUE(ui().LeagueTopScoresGroup->active_self());
    EXPECT_TRUE(ui().topScoresOpen);
    EXPECT_FALSE(ui().LoadingPanel->active_self());

    struct List {
        engine::Ref<engine::Object> content;
        std::size_t count;
        std::size_t own;
    };
    // Both lists obey the same rules and differ only in length and own row: 30 rows of 60 give a
    // height of 1800, 5 rows give 300.
    for (const List& list : {List{ui().LeagueTopScoresContent, 30, 4}, List{ui().dependsOnMyScoreContent, 5, 2}}) {
        ASSERT_EQ(social::list_of(*list.content)->row_count(), list.count);
        EXPECT_EQ(list.content->transform().size_delta().y, 60.0f * static_cast<float>(list.count));
        // A failed ASSERT inside the lambda leaves only the lambda. Counting after it makes an
        // absent row show up as a wrong total below.
        std::size_t visited = 0;
        visit_rows(*list.content, [&](engine::Object* row, std::size_t i) {
            ASSERT_TRUE(row) << i;
            ++visited;
            auto* view = row->get_component<LeagueTopScoreLayOut>();
            // Places are counted within each list, so the player is number 5 in the first and
            // number 3 in the second.
            EXPECT_EQ(view->topScoreNumber->text_utf8(), std::to_string(i + 1));
            EXPECT_FALSE(view->addFriend->active_self());
            EXPECT_EQ(top_inset(*row), 60.0f * static_cast<float>(i));
            // Compares two truth values, so the test fails both when the own row is not green and
            // when another row is.
            EXPECT_EQ(tint(*row) == (engine::Color{0, 1, 0, 1}), i == list.own) << i;
            if (i == list.own) {
                EXPECT_EQ(view->topScoreNickName->text_utf8(), "Mina");
            }
        });
        EXPECT_EQ(visited, list.count);
    }

    // The own row opens the own page at once; another row offers that player's choices.
    const auto around_rows = rows(ui().dependsOnMyScoreContent);
    around_rows[2]->get_component<engine::Button>()->click();
    EXPECT_EQ(links, std::vector<std::string>{server.url("/player/Mina")});
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(LeagueHistoryTest, AScorersDialogOpensTheirPageOrSendsThemAFriendRequest)
{
    ordered_json around = ordered_json::array({scorer(50, "Ali", 300), scorer(51, "Lale", 290), scorer(52, "Nilu Mah", 280)});
    open_top_scores({{"LeagueTopScores", ordered_json::array()}, {"DependsOnUserScore", around}});
    rows(ui().dependsOnMyScoreContent)[2]->get_component<engine::Button>()->click();
    EXPECT_EQ(dialogs(), std::vector<std::string>{"Nilu Mah"});
    EXPECT_EQ(dialog().YesText->text_utf8(), Zomiq::translate("profile_url"));
    dialog().YesButton->click();
    // The space in the nickname has to arrive in the address as %20.
    EXPECT_EQ(links, std::vector<std::string>{server.url("/player/Nilu%20Mah")});

    struct Case {
        const char* name;
        test_support::FakeReply reply;
        const char* key;
    };
    const Case cases[] = {
        {"stored", {200, test_support::ok_envelope()}, "success"},
        {"refused", {200, test_support::error_envelope("999")}, "Fail"},
        {"connection lost", test_support::closed_abruptly(), "ConnectionFailed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the dialogs of earlier steps, so that the search at the end of the pass can match
        // only messages queued since.
        ZomiqCore::get().dialogQueue.clear();
        server.on("/users/sendFriendRequest", c.reply);
        server.clear_requests();
        // The scorer picked by the row press is still held after the first dialog was answered,
        // which lets each pass reopen the choices without pressing the row again.
        ui().showScorerChoices(ui().selectedScorer.value());
        dialog().NoButton->click();
        EXPECT_TRUE(ui().isLoading);
        settle();
        // Stops the test before `back()` is called on an empty list. It also shows that a request
        // whose connection was cut is still recorded.
        ASSERT_FALSE(server.requests().empty());
        EXPECT_EQ(server.requests().back().field("friend_id"), "52");
        EXPECT_FALSE(ui().LoadingPanel->active_self());
        EXPECT_TRUE(dialog_shown(Zomiq::translate(c.key))) << testing::PrintToString(dialogs());
    }
}

TEST_F(LeagueHistoryTest, WithoutLinksToTheWebSiteRowsAreOnlyShown)
{
    // Must come before the rows are built, since the handlers are attached, or left out, at that
    // moment. The tint of the own row does not depend on the switch.
    ZomiqCore::get().ReferToZomiq = false;
    ordered_json around = ordered_json::array({scorer(41, "Mina", 300), scorer(51, "Lale", 290)});
    open_top_scores({{"LeagueTopScores", around}});
    const auto first = rows(ui().LeagueTopScoresContent);
    ASSERT_EQ(first.size(), 2u);
    for (engine::Object* row : first)
        EXPECT_TRUE(row->get_component<engine::Button>()->on_click.empty());
    EXPECT_EQ(tint(*first[0]), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(top_inset(*first[1]), 60);
    // No places around the player were sent.
    EXPECT_TRUE(rows(ui().dependsOnMyScoreContent).empty());
}

TEST_F(LeagueHistoryTest, AFailedTopScoresAnswerKeepsTheHistoryAndClearsTheLoading)
{
    // `open_top_scores` always registers a good reply, so this test registers the failing one and
    // walks the steps itself.
    server.on("/general/LeagueTopScore/*", test_support::closed_abruptly());
    open_history(1, three_levels());
    rows(ui().historyContent)[0]->get_component<engine::Button>()->click();
    settle();
    EXPECT_FALSE(ui().LoadingPanel->active_self());
    EXPECT_FALSE(ui().LeagueTopScoresGroup->active_self());
    EXPECT_TRUE(ui().LeagueHistory->active_self());
    EXPECT_EQ(ui().MessageBoxText->text_utf8(), Zomiq::translate("ConnectionError"));
}

TEST_F(LeagueHistoryTest, BackClosesTheTopScoresThenTheHistoryThenLeaves)
{
    // Each step back closes just the topmost panel; the scene is left only when neither panel is
    // open.
    open_top_scores({{"LeagueTopScores", ordered_json::array({scorer(51, "Lale", 290)})}});
    ui().getBack();
    EXPECT_FALSE(ui().LeagueTopScoresGroup->active_self());
    EXPECT_TRUE(ui().LeagueHistory->active_self());
    ui().getBack();
    EXPECT_FALSE(ui().LeagueHistory->active_self());
    EXPECT_FALSE(ui().historyOpen);
    // The history panel is hidden at once, but the dimming panel behind it is checked after a
    // further frame.
    engine_->step(1.0 / 60.0);
    EXPECT_FALSE(ui().AlphaPanel->active_self());
    ui().getBack();
    run_until([&] { return engine_->active_scene_name() != "ZomiqLeagues"; }, 300);
    EXPECT_EQ(engine_->active_scene_name(), Zomiq::getLeaguePreviouseScene());
}

} // namespace
