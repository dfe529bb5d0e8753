/*
 * Checks the leagues list from its date and price rules up to cards, overview, join dialog and
 * layout. `league_timing` and `league_price` are tested as plain functions; the rest opens the
 * real scene against a fake server whose list is registered beforehand. Cards come from that list,
 * a card press fills the one shared overview, and its button leads to the join dialog and the sync
 * request. Saved values, the dialog queue and the recorded requests outlast a scene, so tests that
 * loop clear or rewrite them.
 */
#include <nlohmann/json.hpp>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "shell/message_canvas_controller.h"
#include "social/league_card.h"
#include "social/leagues_ui.h"
#include "social/leagues_fixture.h"

namespace {

using nlohmann::ordered_json;

// Defaults describe a free league; tests change single fields afterwards. The id also goes into
// the name, so a title such as "Cup 1" tells which league a card shows.
ordered_json league(std::string id, std::string level, int joined, std::string start, std::string finish)
{
    return {{"id", id},          {"name", "Cup " + id}, {"start", start},  {"finish", finish}, {"level", level},
            {"user_joined", joined}, {"price_c0", "0"}, {"max_level", "5"}, {"max_user", "50"}, {"des", "Fun"}};
}

// Running, started earlier today, not for this player, finished, starting tomorrow.
ordered_json five_leagues()
{
    ordered_json running = league("1", "1", 0, "2026-03-01 00:00:00", "2026-03-11 14:30:00");
    // The rewards are JSON text inside a string, not a nested array, so they have to be parsed a
    // second time.
    running["rewards"] = R"([{"user_count":"1","gem":"5"}])";
    // League 3 has started, is above level 1 and is not joined, which leaves it without a card.
    // The other four each meet a reason to be shown.
    return ordered_json::array({running, league("2", "2", 1, "2026-03-10 08:00:00", "2026-03-20 00:00:00"),
                                league("3", "3", 0, "2026-03-01 00:00:00", "2026-03-20 00:00:00"),
                                league("4", "2", 3, "2026-02-01 00:00:00", "2026-03-07 07:30:00"),
                                league("5", "1", 0, "2026-03-11 00:00:00", "2026-03-30 00:00:00")});
}

// Gives short access to the controller and its cards, and opens the scene as a logged-in player.
class LeaguesTest : public LeaguesSceneTest {
protected:
    void serve_leagues(const ordered_json& leagues)
    {
        server.on("/users/getLeagues", {200, test_support::ok_envelope({{"Leagues", leagues}})});
    }
    LeaguesUI& ui() { return controller<LeaguesUI>(); }
    // The index counts cards, not leagues. With `five_leagues`, card 2 is league 4, because league
    // 3 has none.
    latest_league_layout& card(std::size_t i) { return *ui().Container->child(i)->get_component<latest_league_layout>(); }
    std::vector<std::string> card_ids()
    {
        // Cards already marked for destruction can still be children of the container after a
        // rebuild, so they are skipped to keep old ids out of the result.
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < ui().Container->child_count(); ++i)
            if (!ui().Container->child(i)->destroy_pending())
                ids.push_back(card(i).league().id);
        return ids;
    }
    void open_leagues()
    {
        // The login has to come before the scene loads: without an account the scene asks for no
        // list. Marking the hints as seen keeps them out of the dialog queue.
        log_in();
        hints_seen();
        open("ZomiqLeagues");
    }
    void press(const engine::Ref<engine::Button>& b) { b->click(); }
};

// Days to the start are counted from midnight of the current day: a start at 18:00 today gives
// 18/24 = 0.75. A start at 08:00 today gives 8/24 = 0.333333333333333 and still counts as not
// started at 09:30, while a start at 00:00 gives 0 and counts as running.
TEST(LeagueTiming, StatusFollowsTheDatesAndTheClock)
{
    struct Case {
        const char* start;
        const char* finish;
        bool notStarted;
        bool finished;
        const char* number;
        const char* unit;
    };
    // Seen on 10 March 2026 at 09:30.
    const Case cases[] = {
        {"2026-03-11 00:00:00", "2026-03-20 00:00:00", true, false, "1", "days_to_start"},
        {"2026-03-10 18:00:00", "2026-03-20 00:00:00", true, false, "0.75", "days_to_start"},
        {"2026-03-10 08:00:00", "2026-03-20 00:00:00", true, false, "0.333333333333333", "days_to_start"},
        {"2026-03-10 00:00:00", "2026-03-11 14:30:00", false, false, "1", "d_left"},
        {"2026-03-01 00:00:00", "2026-03-11 09:29:00", false, false, "23", "h_left"},
        {"2026-03-01 00:00:00", "2026-03-10 10:29:00", false, false, "59", "m_left"},
        {"2026-03-01 00:00:00", "2026-03-10 09:30:30", false, true, "0", "d_ago"},
        {"2026-02-01 00:00:00", "2026-03-07 07:30:00", false, true, "3", "d_ago"},
    };
    // The moment is passed in, so the result does not depend on the device clock. From 09:30 to
    // 14:30 the next day is 29 hours, shown as 1 day; one minute under 24 hours shows as 23 hours;
    // 30 seconds left already counts as finished, 0 days ago.
    const auto now = *engine::make_local_time(2026, 3, 10, 9, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finish);
        LeagueModel l;
        l.start = c.start;
        l.finish = c.finish;
        const LeagueTiming t = league_timing(l, now);
        EXPECT_EQ(t.notStarted, c.notStarted);
        EXPECT_EQ(t.finished, c.finished);
        // The texts are the bare language keys, as this plain TEST loads no language files. A
        // league not yet started has number and unit joined without a space, as in
        // "1days_to_start"; the others read like "league_active ( 23 h_left)".
        const std::string expected =
            c.notStarted ? std::string(c.number) + c.unit
                         : std::string(c.finished ? "league_finished" : "league_active") + " ( " + c.number + " " + c.unit + ")";
        EXPECT_EQ(t.status, expected);
    }
}

TEST(LeaguePrice, AbsentEmptyOrOddPricesAreFree)
{
    // The whole text has to be a number: "12x" gives 0 and not 12, and a leading space is refused
    // too. A negative price is passed through unchanged.
    const std::pair<const char*, int> cases[] = {{"", 0}, {"abc", 0}, {"12x", 0}, {" 5", 0}, {"0", 0}, {"40", 40}, {"-3", -3}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(league_price(text), value) << text;
}

TEST_F(LeaguesTest, CardsShowForStartedJoinedAndFirstLevelLeagues)
{
    serve_leagues(five_leagues());
    open_leagues();
    EXPECT_EQ(card_ids(), (std::vector<std::string>{"1", "2", "4", "5"}));
    // The height is worked out from the five leagues served, not from the four cards shown.
    EXPECT_EQ(ui().Container->transform().size_delta().y, 5 * ui().cardSpacing);
    EXPECT_FALSE(ui().isLoading);
    EXPECT_FALSE(ui().LoadingPanel->active_self());
    EXPECT_TRUE(ui().leaguesLoaded);

    auto& running = card(0);
    EXPECT_EQ(text(running.LeagueTitle), "Cup 1");
    // The league ends on 11 March at 14:30, 29 hours after the fixed clock, and whole days are
    // shown.
    EXPECT_EQ(text(running.LeagueStatus),
              Zomiq::translate("league_active") + " ( 1 " + Zomiq::translate("d_left") + ")");
    EXPECT_EQ(text(running.UserStatus), Zomiq::translate("Join"));
    ASSERT_EQ(running.rewardsList->child_count(), 1u);
    auto* reward = running.rewardsList->child(0)->get_component<Reward_item>();
    EXPECT_EQ(text(reward->Title), "1");
    EXPECT_TRUE(reward->GemGroup->active_self());
    EXPECT_EQ(text(reward->gemAmount), "5");
    EXPECT_FALSE(reward->CoinGroup->active_self());

    // League 2 began at 08:00 today, so by the rule of counting from midnight it is still treated
    // as not started: grey panel and no join text, even though the player has joined it.
    auto& today = card(1);
    EXPECT_TRUE(today.not_started());
    EXPECT_FALSE(today.UserStatus->object().active_self());
    EXPECT_EQ(today.panel->get_component<engine::Image>()->color(), (engine::Color{191 / 255.0f, 191 / 255.0f, 191 / 255.0f, 1}));

    auto& finished = card(2);
    // From 7 March 07:30 to 10 March 09:30 is three days and two hours, and the hours are dropped.
    EXPECT_EQ(text(finished.LeagueStatus),
              Zomiq::translate("league_finished") + " ( 3 " + Zomiq::translate("d_ago") + ")");
    EXPECT_EQ(finished.panel->get_component<engine::Image>()->color(), (engine::Color{1, 208 / 255.0f, 208 / 255.0f, 1}));
    EXPECT_EQ(text(card(3).LeagueStatus), "1" + Zomiq::GetFromLangFileZomiq("days_to_start"));
}

TEST_F(LeaguesTest, TheCachedListShowsBeforeTheAnswer)
{
    // The saved copy holds five leagues and the delayed answer none, so the cards seen after one
    // frame can come only from the saved copy.
    SafeVar::SetString("ZQUAllLeaguesSaved", ordered_json{{"Leagues", five_leagues()}}.dump());
    server.on("/users/getLeagues", test_support::delayed(test_support::ok_envelope({{"Leagues", ordered_json::array()}}),
                                                          std::chrono::milliseconds(50)));
    log_in();
    hints_seen();
    // Loads the scene directly, because `open` would wait for the delayed answer and its empty
    // list.
    engine_->load_scene("ZomiqLeagues");
    engine_->step(1.0 / 60.0);
    EXPECT_EQ(card_ids(), (std::vector<std::string>{"1", "2", "4", "5"}));
}

TEST_F(LeaguesTest, TheOverviewOfAStartedLeagueOffersTheJoin)
{
    ordered_json leagues = five_leagues();
    leagues[0]["price_c0"] = "30";
    // Index 3 in the JSON is league 4, which is shown as card 2. Its price differs from the 30 of
    // league 1 so that the coin group has to change between the two presses.
    leagues[3]["price_c0"] = "0";
    serve_leagues(leagues);
    open_leagues();
    auto* view = ui().LeagueOverview->get_component<LeagueOverview>();
    card(0).raise_clicked();
    EXPECT_TRUE(ui().LeagueOverview->active_self());
    EXPECT_EQ(text(view->Title), "Cup 1");
    EXPECT_EQ(text(view->start), Zomiq::translate("Start") + ":2026-03-01 00:00:00");
    EXPECT_EQ(text(view->status4), Zomiq::translate("max_members") + " : 50");
    EXPECT_TRUE(view->cost->CoinGroup->active_self());
    EXPECT_EQ(text(view->btnText), Zomiq::translate("Join"));
    EXPECT_TRUE(view->btn->object().active_self());

    // The same overview object is filled again for every card, so the coins shown for the card
    // before must be hidden here.
    card(2).raise_clicked();
    EXPECT_FALSE(view->cost->CoinGroup->active_self());
    EXPECT_EQ(text(view->btnText), Zomiq::translate("Join"));

    // Card 1 is the league not yet started, which offers no button at all.
    card(1).raise_clicked();
    EXPECT_FALSE(view->btn->object().active_self());
}

TEST_F(LeaguesTest, TheJoinChecksThePriceAndGoesThroughTheSync)
{
    struct Case {
        const char* name;
        std::string coins;
        ordered_json price;
        bool sent;
    };
    // Having exactly the price is enough, one coin less is not, and a price that is empty or no
    // number counts as free. The null entry is a marker that makes the loop erase the key.
    const Case cases[] = {
        {"exactly enough", "30", "30", true},
        {"one coin short", "29", "30", false},
        {"empty price", "0", "", true},
        {"price that is no number", "0", "lots", true},
        {"absent price", "0", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case queues the message about too little money; left in the queue, it would
        // fail the cases after it, which expect none.
        ZomiqCore::get().dialogQueue.clear();
        SafeVar::SetString("ZQCoin!", c.coins);
        ordered_json leagues = five_leagues();
        if (c.price.is_null())
            leagues[0].erase("price_c0");
        else
            leagues[0]["price_c0"] = c.price;
        serve_leagues(leagues);
        open_leagues();
        // Forgets the requests of loading the scene and of earlier passes. Otherwise the sync sent
        // in the first case would be found in the second, which must send none.
        server.clear_requests();
        card(0).raise_clicked();
        ui().LeagueOverview->get_component<LeagueOverview>()->btn->click();
        EXPECT_TRUE(ui().DialogGroup->active_self());
        // The text for a free league shows exactly when the price reads as 0, so the expected
        // value comes from the same parser as the check.
        EXPECT_EQ(ui().joinDialog->free_txt->object().active_self(), league_price(c.price.is_string() ? c.price.get<std::string>() : "") == 0);
        ui().joinDialog->dialogButton->click();
        EXPECT_FALSE(ui().DialogGroup->active_self());
        EXPECT_FALSE(ui().LeagueOverview->active_self());
        // Both checks follow straight from the press: either the message is queued or loading
        // begins, never both.
        EXPECT_EQ(dialog_shown(Zomiq::translate("noMoney", 20)), !c.sent);
        EXPECT_EQ(ui().isLoading, c.sent);
        run_until_answered(c.sent ? 2 : 0);
        // Searches all requests, since the sync need not be the last one sent in the pass.
        bool synced = false;
        for (const auto& r : server.requests())
            if (r.path == "/auth/Sync" && r.field("operation") == "join_league" && r.field("operation_data") == "1")
                synced = true;
        EXPECT_EQ(synced, c.sent);
    }
}

TEST_F(LeaguesTest, AnOkJoinRebuildsTheListOnce)
{
    serve_leagues(five_leagues());
    open_leagues();
    // Taken after the first load, so that the rebuild caused by the join can be counted on its
    // own.
    const int starts = ui().startCount;
    card(0).raise_clicked();
    ui().LeagueOverview->get_component<LeagueOverview>()->btn->click();
    ui().joinDialog->dialogButton->click();
    engine::HttpClient& client = engine_->module<engine::HttpModule>().client();
    // An idle client is not enough, as there may be a moment after the sync when nothing is in
    // flight and the rebuild has not begun; the counter closes that gap. The second wait covers
    // requests the rebuild sends itself.
    run_until([&] { return !ui().isLoading && client.in_flight() == 0 && ui().startCount > starts; });
    run_until([&] { return client.in_flight() == 0; });
    engine_->step(1.0 / 60.0);
    EXPECT_EQ(ui().startCount, starts + 1);
    EXPECT_EQ(card_ids(), (std::vector<std::string>{"1", "2", "4", "5"}));
    // The one-time bindings stay single: one press hides the dialog, one press asks once.
    ui().DialogGroup->set_active(true);
    ui().joinDialog->backButton->click();
    EXPECT_FALSE(ui().DialogGroup->active_self());
}

// No login happens here, so no request may leave the device and loading must not stay on.
TEST_F(LeaguesTest, WithoutAnAccountOnlyTheLoginDialogShows)
{
    hints_seen();
    open("ZomiqLeagues");
    EXPECT_FALSE(ui().isLoading);
    EXPECT_FALSE(ui().LoadingPanel->active_self());
    EXPECT_EQ(dialogs(), (std::vector<std::string>{Zomiq::translate("LoginRequired")}));
    EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(LeaguesTest, AFailedListClearsTheLoadingAndBuildsWhatIsHeld)
{
    // The box the failure sets is cleared by the build, since an (empty) list is held.
    server.on("/users/getLeagues", {200, test_support::error_envelope("999")});
    open_leagues();
    EXPECT_FALSE(ui().LoadingPanel->active_self());
    EXPECT_FALSE(ui().MessageBox->active_self());
    EXPECT_EQ(ui().Container->child_count(), 0u);
    // An empty list brings a dialog of its own, which tells the player that there are no leagues.
    EXPECT_TRUE(dialog_shown(Zomiq::translate("no_league")));
    EXPECT_FALSE(ui().overviewBlocked);
}

TEST_F(LeaguesTest, AMessageBoxLeftOpenShowsOnTheNextVisit)
{
    // Called before the scene exists, so the text has to be held outside it until the controller
    // starts.
    Zomiq::ShowLeagueMessageBox("Closed for today", true);
    hints_seen();
    open("ZomiqLeagues");
    EXPECT_TRUE(ui().MessageBox->active_self());
    EXPECT_TRUE(ui().AlphaPanel->active_self());
    EXPECT_EQ(text(ui().MessageBoxText), "Closed for today");
    ui().HideMessageBox();
    engine_->step(1.0 / 60.0);
    EXPECT_FALSE(ui().MessageBox->active_self());
}

TEST_F(LeaguesTest, BothHintsQueueAtStartAndAgainOnTheHintButton)
{
    // Opened without `hints_seen`, so both hints are due. They must be first in the queue, though
    // other dialogs may follow, which is why only a minimum size is asked for.
    open("ZomiqLeagues");
    const std::vector<std::string> hints = {Zomiq::translate("LeagueMsg1", 20), Zomiq::translate("LeagueMsg2", 20)};
    auto shown = dialogs();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ((std::vector<std::string>{shown[0], shown[1]}), hints);
    EXPECT_EQ(store.get_int("LeagueMsg1"), 1);
    ZomiqCore::get().dialogQueue.clear();
    // The button shows the hints again although they are stored as seen. They are compared with
    // the end of the queue this time, and the size check keeps `end() - 2` valid.
    ui().ShowHintBtn();
    shown = dialogs();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ((std::vector<std::string>(shown.end() - 2, shown.end())), hints);
}

} // namespace

namespace {

TEST_F(LeaguesTest, TheListFillsTheScreenBelowTheHeaderAndThePrizeLineKeepsToItsFoot)
{
    serve_leagues(five_leagues());
    open_leagues();
    engine::Object& canvas = *engine_->find_object("Canvas");
    engine::Object& header = *canvas.find_child("Header");
    engine::Object& list = *canvas.find_child("List");
    ASSERT_TRUE(list.get_component<LeagueListSizeSet>());
    // The width stays 540 in canvas units even on a screen 1080 wide; only the height follows the
    // shape of the screen.
    for (engine::Vec2 screen : {engine::Vec2{540, 960}, engine::Vec2{540, 1200}, engine::Vec2{1080, 1620}}) {
        SCOPED_TRACE(screen.y);
        engine_->set_screen_size(screen);
        engine_->step(1.0 / 60.0);
        engine_->step(1.0 / 60.0);
        // Built from the sizes the canvas and header have after the two frames, not from the
        // screen size, which is in other units.
        const float expected = canvas.transform().size_delta().y - header.transform().size_delta().y;
        EXPECT_EQ(list.transform().size_delta().y, expected);
        EXPECT_EQ(list.transform().size_delta().x, 540);
    }

    engine::Object& line = ui().PrizeText->object();
    ASSERT_TRUE(line.get_component<LeagueIntroducerCodeTextSet>());
    ui().PrizePanel->set_active(true);
    line.transform().set_offset_min({16, 30});
    engine_->step(1.0 / 60.0);
    EXPECT_EQ(line.transform().offset_min(), (engine::Vec2{16, 0}));
}

} // namespace
