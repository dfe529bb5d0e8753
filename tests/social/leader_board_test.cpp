/*
 * Exercises the leader board from its stored tables to the server's answer, along with its tabs,
 * its links and its ways out. Opening the scene shows the stored tables if they can be read, then
 * a request either replaces them or leaves them standing with or without a message. Anything that
 * steers this, such as the stored tables, the scripted answer, the log-in and the flags on
 * ZomiqCore, therefore has to be set before the scene is opened. One plain test covers the
 * function that decides whether an answer may be used.
 */
#include <nlohmann/json.hpp>

#include "core/score_lists.h"
#include "engine/services/links.h"
#include "engine/ui/button.h"
#include "social/leader_board_ui.h"
#include "social/leagues_fixture.h"

namespace {

using nlohmann::ordered_json;

// The id and the score are sent as strings, not as JSON numbers.
ordered_json row(int id, std::string nickname, int score)
{
    return {{"id", std::to_string(id)}, {"NickName", nickname}, {"score", std::to_string(score)}};
}

// Tables left out become empty arrays, so all three keys are present in the answer.
ordered_json tables(ordered_json week, ordered_json month = ordered_json::array(), ordered_json total = ordered_json::array())
{
    return {{"week", week}, {"month", month}, {"total", total}};
}

class LeaderBoardTest : public LeaguesSceneTest {
protected:
    // The fixture is built anew for each test, so every test begins with its own link recorder and
    // with these two settings, which its body may change before opening the scene.
    LeaderBoardTest()
    {
        engine::set_link_opener([this](const std::string& url) {
            links.push_back(url);
            return engine::Status(engine::Ok{});
        });
        // The level becomes part of the request path and selects which of the player's own scores
        // are listed.
        ZomiqCore::get().currentLevel = "book-3";
        ZomiqCore::get().ReferToZomiq = true;
    }

    LeaderBoardUI& ui() { return controller<LeaderBoardUI>(); }

    static std::vector<engine::Object*> rows(const engine::Ref<engine::Object>& content) { return shown_rows(*content); }
    // The texts of each row: place, nickname, score.
    static std::vector<std::string> row_texts(const engine::Ref<engine::Object>& content)
    {
        std::vector<std::string> texts;
        for (engine::Object* r : rows(content))
            texts.push_back(text(*r->child(0), "") + " " + text(*r->child(1), "") + " " + text(*r->child(2), ""));
        return texts;
    }
    static std::string text(const engine::Object& o, const std::string&)
    {
        const auto* t = o.get_component<engine::Text>();
        return t ? t->text_utf8() : "<none>";
    }
    // Gives one flag for each tab in its order and the own-score group last. The expected lists
    // have four entries, so they also fix the number of tabs at three.
    std::vector<bool> tabs_shown()
    {
        std::vector<bool> shown;
        for (const auto& tab : ui().TopScoresTabs)
            shown.push_back(tab->active_self());
        shown.push_back(ui().MyScoreGroup->active_self());
        return shown;
    }
    // Stores the tables as the board will look for them, wrapped in a "TopScores" object and
    // written through SafeVar. To have an effect on the first rows it must run before the scene
    // loads.
    void cache(const ordered_json& t) { SafeVar::SetString(RequestNames::TopScoreSaved, ordered_json{{"TopScores", t}}.dump()); }

    std::vector<std::string> links;
};

TEST(UsableTopScores, OnlyAnOkTopScoresAnswerWithTablesCounts)
{
    struct Case {
        const char* type;
        const char* result;
        bool data;
        bool scores;
        bool usable;
    };
    // The first row meets every condition and each later one breaks the rule in one place: the
    // result, the missing tables, the missing data, a foreign type, an empty type.
    const Case cases[] = {
        {"TopScores", "OK", true, true, true},      {"TopScores", "ERROR", true, true, false},
        {"TopScores", "OK", true, false, false},    {"TopScores", "OK", false, false, false},
        {"AllLeagues", "OK", true, true, false},    {"", "OK", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.result + (c.data ? " data" : "") + (c.scores ? " scores" : ""));
        Result answer;
        answer.type = c.type;
        answer.result = c.result;
        if (c.data) {
            // Both values are filled with defaults only, so an answer whose tables have no rows
            // still counts as usable.
            answer.data.emplace();
            if (c.scores)
                answer.data->TopScores.emplace();
        }
        EXPECT_EQ(usable_top_scores(&answer), c.usable);
    }
    // No answer at all must be turned down without being dereferenced.
    EXPECT_FALSE(usable_top_scores(nullptr));
}

TEST_F(LeaderBoardTest, TheCachedTablesShowAtOnceAndTheAnswerReplacesThem)
{
    cache(tables(ordered_json::array({row(1, "Ava", 30), row(2, "Ben", 20), row(3, "Cyrus", 10)})));
    // The 50 ms delay leaves time to look at the stored rows before the answer arrives.
    server.on("/general/TopScores/*",
              test_support::delayed(test_support::ok_envelope({{"TopScores", tables(ordered_json::array({row(9, "Omid", 300)}),
                                                                                    ordered_json::array({row(7, "Sara", 120)}))}}),
                                    std::chrono::milliseconds(50)));
    log_in();
    SafeVar::SetString(RequestNames::UserInfoSaved, ordered_json{{"user_data", test_support::fixture_user_data()}}.dump());
    // The counter is compared with its earlier value, so the check does not depend on where it
    // starts.
    const float shown_before = store.get_float("ShowLeaderBoard", 0);
    // Loaded by hand and stepped a single frame, because the checks below need the moment when the
    // stored rows are up and the answer is still on its way.
    engine_->load_scene("ZomiqLeaderBoard");
    engine_->step(1.0 / 60.0);
    EXPECT_EQ(store.get_float("ShowLeaderBoard", 0), shown_before + 1);
    // The place comes from the position in the table: row(1, "Ava", 30) reads "1- Ava 30".
    EXPECT_EQ(row_texts(ui().TopScoresWeek), (std::vector<std::string>{"1- Ava 30", "2- Ben 20", "3- Cyrus 10"}));
    const auto week = rows(ui().TopScoresWeek);
    for (std::size_t i = 0; i < week.size(); ++i)
        EXPECT_EQ(-week[i]->transform().anchored_position().y, 60.0f * static_cast<float>(i));
    // The loading panel and the stored scores are visible together during the request.
    EXPECT_TRUE(ui().LoadingPanel->active_self());
    EXPECT_TRUE(ui().TopScoresGroup->active_self());
    EXPECT_EQ(ui().UserNickNameText->text_utf8(), "Mina");

    engine::HttpClient& client = engine_->module<engine::HttpModule>().client();
    run_until([&] { return client.in_flight() == 0 && !ui().isLoading; });
    // The path is made of the game id, the level, the language and the row limit, in this order.
    EXPECT_EQ(server.requests().back().target, "/general/TopScores/" + std::string(test_support::FixtureUser::gameId) +
                                                    "/book-3/en/" + std::to_string(ui().Limit));
    // The three stored rows are gone, not added to. Omid has id 9 but place 1, so the id plays no
    // part in the place.
    EXPECT_EQ(row_texts(ui().TopScoresWeek), std::vector<std::string>{"1- Omid 300"});
    EXPECT_EQ(row_texts(ui().TopScoresMonth), std::vector<std::string>{"1- Sara 120"});
    EXPECT_TRUE(rows(ui().TopScoresTotal).empty());
    EXPECT_FALSE(ui().LoadingPanel->active_self());
    EXPECT_FALSE(ui().MessageGroup->active_self());

    rows(ui().TopScoresWeek)[0]->get_component<engine::Button>()->click();
    EXPECT_EQ(links, std::vector<std::string>{server.url("/player/Omid")});
}

TEST_F(LeaderBoardTest, AnAnswerThatCannotFillTheTablesKeepsTheRowsAndShowsTheLoadingText)
{
    struct Case {
        const char* name;
        test_support::FakeReply reply;
        bool message;
        const char* key;
    };
    // With stored rows on screen, a refusal or an answer without tables passes silently. Only the
    // lost connection also brings up a message, and the rows stay in all three cases.
    const Case cases[] = {
        {"refused", {200, test_support::error_envelope("999")}, false, ""},
        {"without tables", {200, test_support::ok_envelope({{"Leagues", ordered_json::array()}})}, false, ""},
        {"connection lost", test_support::closed_abruptly(), true, "ConnectionFailed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored again for each case, so that each one begins with Ava's row.
        cache(tables(ordered_json::array({row(1, "Ava", 30)})));
        server.on("/general/TopScores/*", c.reply);
        log_in();
        open("ZomiqLeaderBoard");
        run_until([&] { return !ui().isLoading; });
        EXPECT_EQ(row_texts(ui().TopScoresWeek), std::vector<std::string>{"1- Ava 30"});
        EXPECT_FALSE(ui().LoadingPanel->active_self());
        EXPECT_EQ(ui().LoadingText->text_utf8(), Zomiq::translate("loading_contents"));
        EXPECT_EQ(ui().MessageGroup->active_self(), c.message);
        if (c.message) {
            EXPECT_EQ(ui().Message->text_utf8(), Zomiq::translate(c.key));
        }
    }
}

TEST_F(LeaderBoardTest, ARefusalWithNoReadableCacheSaysTheScoresFailed)
{
    // Text that does not parse counts as no stored tables. With nothing to show, the same refusal
    // that passes silently over stored rows now brings up ScoresError and keeps the score group
    // hidden.
    SafeVar::SetString(RequestNames::TopScoreSaved, "{not json");
    server.on("/general/TopScores/*", {200, test_support::error_envelope("999")});
    log_in();
    open("ZomiqLeaderBoard");
    run_until([&] { return !ui().isLoading; });
    EXPECT_FALSE(ui().TopScoresGroup->active_self());
    EXPECT_FALSE(ui().LoadingPanel->active_self());
    EXPECT_TRUE(ui().MessageGroup->active_self());
    EXPECT_EQ(ui().Message->text_utf8(), Zomiq::translate("ScoresError"));
}

TEST_F(LeaderBoardTest, AnOlderAnswerOfAnotherRequestNeverReplacesTheRows)
{
    log_in();
    open("ZomiqLeaderBoard");
    const auto answered = row_texts(ui().TopScoresWeek);
    // Without rows to lose, the comparison at the end would prove nothing.
    ASSERT_FALSE(answered.empty());
    auto other = std::make_shared<Result>();
    other->result = "OK";
    // The tables are present but empty and the type is foreign. If the type were ignored, these
    // tables would wipe the rows.
    other->type = "AllLeagues";
    other->data.emplace();
    other->data->TopScores.emplace();
    // The callback takes its answer from latestResult, so placing one there and calling it by hand
    // plays the case where another request's answer came last.
    ZomiqCore::get().latestResult = other;
    ui().TopScoresCallBack();
    EXPECT_EQ(row_texts(ui().TopScoresWeek), answered);
    EXPECT_EQ(ui().LoadingText->text_utf8(), Zomiq::translate("loading_contents"));
}

TEST_F(LeaderBoardTest, WithoutAnAccountTheBoardAsksForTheLogInInsteadOfLoading)
{
    // Opened without log_in: no request may go out, and the message takes the place of the loading
    // panel.
    open("ZomiqLeaderBoard");
    EXPECT_FALSE(ui().isLoading);
    EXPECT_FALSE(ui().LoadingPanel->active_self());
    EXPECT_TRUE(ui().MessageGroup->active_self());
    EXPECT_EQ(ui().Message->text_utf8(), Zomiq::translate("LoginRequired"));
    EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(LeaderBoardTest, TheTabsShowOneTableOrTheOwnScores)
{
    // Added out of order on purpose, so that the falling order expected below must come from the
    // board or its list.
    for (int score : {40, 90, 10, 70, 55})
        ScoreLists::Add(kShownScores, "book-3", score, 0, 0);
    // A score of another level. If levels were mixed, 999 would head the list and there would be
    // six rows.
    ScoreLists::Add(kShownScores, "book-4", 999, 0, 0);
    log_in();
    open("ZomiqLeaderBoard");
    EXPECT_EQ(tabs_shown(), (std::vector<bool>{true, false, false, false}));

    ui().GetMyScores();
    EXPECT_EQ(tabs_shown(), (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(ui().MyScores->active_self());
    const auto mine = rows(ui().MyScores);
    ASSERT_EQ(mine.size(), 5u);
    const std::vector<std::string> values = {"90", "70", "55", "40", "10"};
    for (std::size_t i = 0; i < mine.size(); ++i) {
        EXPECT_EQ(text(*mine[i]->child(0), ""), std::to_string(i + 1) + "-");
        // Own rows reuse the layout of the tables: the score stands where the nickname would be,
        // and the usual score column stays empty.
        EXPECT_EQ(text(*mine[i]->find_child("NickName"), ""), values[i]);
        EXPECT_EQ(text(*mine[i]->child(2), ""), "");
        EXPECT_FALSE(mine[i]->child(4)->active_self());
        // Own rows are spaced by the controller's myScoreSpacing, not by the 60 of the tables.
        EXPECT_EQ(-mine[i]->transform().anchored_position().y, ui().myScoreSpacing * static_cast<float>(i));
    }

    // Choosing a table must also put away the own scores, so that exactly one of the four is
    // showing.
    ui().SelectTab(1);
    EXPECT_EQ(tabs_shown(), (std::vector<bool>{false, true, false, false}));
    EXPECT_FALSE(ui().MyScores->active_self());
}

TEST_F(LeaderBoardTest, WithoutLinksToTheWebSiteRowsDoNotReact)
{
    // The fixture's constructor has set this to true, so it is turned off here, before the rows
    // are built.
    ZomiqCore::get().ReferToZomiq = false;
    server.on("/general/TopScores/*", {200, test_support::ok_envelope({{"TopScores", tables(ordered_json::array({row(9, "Omid", 300)}))}})});
    log_in();
    open("ZomiqLeaderBoard");
    run_until([&] { return !ui().isLoading; });
    const auto week = rows(ui().TopScoresWeek);
    ASSERT_EQ(week.size(), 1u);
    // The rows must have no click handler at all, rather than one that does nothing.
    EXPECT_TRUE(week[0]->get_component<engine::Button>()->on_click.empty());
}

TEST_F(LeaderBoardTest, BackLeavesForThePreviousSceneTheSettingsName)
{
    // The scene to return to is read from the settings. No log-in is made, so going back must work
    // while the board asks for one.
    Zomiq::setLeaderBoardPreviouseScene("ZomiqFriends");
    open("ZomiqLeaderBoard");
    ui().getBack();
    EXPECT_TRUE(run_until([&] { return engine_->active_scene_name() == "ZomiqFriends"; }, 300));
}

TEST_F(LeaderBoardTest, NextLeavesForTheNextSceneTheSettingsName)
{
    // The way forward has a setting of its own, apart from the one for going back.
    Zomiq::setLeaderBoardNextScene("ZomiqShop");
    open("ZomiqLeaderBoard");
    ui().GoNext();
    EXPECT_TRUE(run_until([&] { return engine_->active_scene_name() == "ZomiqShop"; }, 300));
}

} // namespace
