/*
 * Opens the shell and competition screens against the fake server with the app's hooks installed,
 * and checks the coins, the level and the scene that result. The hooks go in before the platform
 * starts, and the clock is pinned and the league scenes are registered before a test opens its
 * first screen. The tests then drive the screens through their own handlers, let the fixture
 * settle, and read the outcome from Zomiq, ZomiqCore, the captured log or the last request.
 */
#include "app/game_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/services/dates.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "shell/account_fixture.h"
#include "shell/login_ui.h"
#include "social/league_card.h"
#include "social/league_scenes.h"
#include "social/leagues_ui.h"
#include "support/log_capture.h"

namespace {

// The shell and the competition screens with the app's hooks, talking to the fake server.
class GameHooksTest : public AccountTest {
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        // The fixture's leagues run from December to the end of January.
        engine::set_local_clock([] { return *engine::make_local_time(2026, 12, 10, 9, 30); });
        register_social_league_scenes(eng());
    }
    void before_platform_starts() override { install_game_hooks(); }

    // Opens the leagues screen, the first card's overview and its history, as a player would.
    LeaguesUI& open_league_history()
    {
        save_fixture_account();
        store.set_int("LeagueMsg1", 1);
        store.set_int("LeagueMsg2", 1);
        open("ZomiqLeagues");
        EXPECT_TRUE(settle());
        LeaguesUI& ui = screen<LeaguesUI>();
        engine::Object* card = ui.Container ? ui.Container->child(0) : nullptr;
        // GoogleTest's ASSERT macros return without a value, so they can't be used in a function
        // that returns a reference. The throw ends the test here instead of letting the next line
        // use a null card.
        if (!card)
            throw std::logic_error("no league card");
        card->get_component<latest_league_layout>()->raise_clicked();
        ui.LeagueOverview->get_component<LeagueOverview>()->btn->click();
        EXPECT_TRUE(settle());
        return ui;
    }
};

TEST_F(GameHooksTest, TheFirstLogInVisitGivesTheDefaultCoinsOnce)
{
    test_support::LogCapture log;
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        open("ZomiqLogin");
        screen<LoginUI>().Guest();
        ASSERT_TRUE(arrived("start"));
        EXPECT_EQ(Zomiq::GetCoin(), 200);
    }
    // The capture spans all three visits, so one match means the other two did not log the line
    // again. The balance stays at 200 each time rather than growing to 400 and 600.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "This Is First Run!!!!"), 1);
}

TEST_F(GameHooksTest, TheTopScoresAskForTheLevelThePlatformStartedWith)
{
    EXPECT_EQ(Zomiq::GetLevel(), "test");
    save_fixture_account();
    open("ZomiqLeaderBoard");
    ASSERT_TRUE(settle());
    const auto* asked = last_request_to("/general/TopScores/");
    ASSERT_NE(asked, nullptr);
    // The slashes make the level match as a whole path segment, not as part of a longer word.
    EXPECT_NE(asked->path.find("/test/"), std::string::npos) << asked->path;
}

TEST_F(GameHooksTest, PlayingAJoinedLeagueLoadsItsLevelInTheGamesScene)
{
    LeaguesUI& ui = open_league_history();
    ASSERT_TRUE(ui.playButton && ui.playButton->active_self());
    ui.playButton->get_component<engine::Button>()->click();
    ASSERT_TRUE(arrived("TempMenu"));
    EXPECT_EQ(Zomiq::GetLevel(), "book-1");
    EXPECT_EQ(ZomiqCore::get().currentLeagueId, 5);
}

} // namespace
