// The dashboard's league join, its other-games tab and its portrait/landscape layout.

#include <string>
#include <vector>

#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/services/links.h"
#include "engine/ui/layout_group.h"
#include "shell/dash_board_fixture.h"

namespace {

using json = nlohmann::ordered_json;
using test_support::FakeReply;

// Logs the fixture user in before each test and replaces the link opener with one that records the
// address and reports success, so a tapped store link can be checked without leaving the test.
class DashBoardGamesTest : public DashBoardTest {
protected:
    void SetUp() override
    {
        DashBoardTest::SetUp();
        engine::set_link_opener([this](const std::string& url) {
            opened.push_back(url);
            return engine::Status{engine::Ok{}};
        });
        logged_in_user();
    }
    // Builds the ad list in the form used both for the stored value and for the server's answer.
    // The inner braces are pairs that begin with a string, which makes the JSON library build an
    // object per ad; the id also ends the download link, so a link tells which ad it came from.
    static std::string ads(std::initializer_list<std::pair<const char*, const char*>> list)
    {
        json all = json::array();
        for (const auto& [id, name] : list)
            all.push_back({{"id", id}, {"name", name}, {"des", "A calm game"}, {"pic", ""}, {"version", "1.2"},
                           {"download_url", std::string("https://store.example.com/app/") + id}});
        return json{{"Ads", all}}.dump();
    }
    std::vector<std::string> opened;
};

// The names are the rows expected in order; an empty list means the tab must show its empty state
// instead.
struct GamesCase {
    const char* what;
    std::string stored; // the ad list kept from an earlier visit; empty for none
    FakeReply reply;
    std::vector<std::string> names;
};

// An answer without ads, or no usable answer, must leave a stored list on show: with "Moon maze"
// stored and an empty answer there is still one row. With nothing stored the tab opens empty and
// stops loading. "ads arrive" gives two rows in the order sent.
TEST_F(DashBoardGamesTest, TheGamesTabDrawsTheStoredOrArrivedAdsAndNeverWaitsWithoutAny)
{
    const GamesCase cases[] = {
        {"no ad anywhere", "", {200, json{{"Ads", json::array()}}.dump()}, {}},
        {"no ad and no connection", "", test_support::closed_abruptly(), {}},
        {"no ad and an answer that is not one", "", {200, "<html>oops</html>"}, {}},
        {"ads arrive", "", {200, ads({{"4", "Puzzle garden"}, {"5", "Star sums"}})}, {"Puzzle garden", "Star sums"}},
        {"stored ads and no connection", ads({{"6", "Moon maze"}}), test_support::closed_abruptly(), {"Moon maze"}},
        {"stored ads and an empty answer", ads({{"6", "Moon maze"}}), {200, json{{"Ads", json::array()}}.dump()},
         {"Moon maze"}},
    };
    for (const GamesCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case because all cases share one platform; otherwise ads kept by
        // an earlier case could fill a tab that is expected to be empty.
        SafeVar::SetString(RequestNames::SavedAdverstent, c.stored.empty() ? R"({"Ads":[]})" : c.stored);
        open(kDashboardScene);
        // Set up before Games() is called, so that the reply is ready for the request it leads to.
        server.once("/general/getAd/*", c.reply);
        ui().Games();
        ASSERT_TRUE(settle());
        EXPECT_FALSE(ui().isLoading);
        EXPECT_TRUE(shown(ui().MyGamesGroup));
        EXPECT_EQ(status(), "");
        engine::ScrollList& list = rows_of(ui().GamesContainer);
        // Stops the test on a wrong count, so the loop below never asks for a row that does not
        // exist.
        ASSERT_EQ(list.row_count(), c.names.size());
        for (std::size_t k = 0; k < c.names.size(); ++k)
            EXPECT_EQ(text_of(list.row(k), 1), c.names[k]);
        EXPECT_EQ(shown(ui().EmptyGames), c.names.empty());
        EXPECT_FALSE(ui().firstGames);
    }
}

// The stored list has one ad and the answer two, so the second row, "Star sums" with id 5, can
// only come from the answer. The texts, picture and button are found by child index, so reordering
// the row's children breaks this test.
TEST_F(DashBoardGamesTest, AGameRowShowsItsVersionAndIconAndOpensItsStoreLink)
{
    // With an ad stored, the first visit waits for the answer and the first picture.
    SafeVar::SetString(RequestNames::SavedAdverstent, ads({{"6", "Moon maze"}}));
    server.on("/general/getAd/*", {200, ads({{"4", "Puzzle garden"}, {"5", "Star sums"}})});
    open(kDashboardScene);
    ui().Games();
    EXPECT_TRUE(ui().isLoading);
    ASSERT_TRUE(settle());
    engine::Object* second = rows_of(ui().GamesContainer).row(1);
    EXPECT_EQ(text_of(second, 4), "1.2 " + Zomiq::GetFromLangFile("Version", true));
    EXPECT_EQ(text_of(second, 2), "A calm game");
    // The picture is requested by ad id, here the 5 of the second row.
    EXPECT_NE(last_request_to("/general/pic/5/2/512/512/png"), nullptr);
    EXPECT_TRUE(second->child(3)->get_component<engine::Image>()->sprite());
    tap(second->child(5));
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example.com/app/5"});

    // A later visit draws the stored list at once.
    ui().getUserInfo();
    ui().Games();
    EXPECT_FALSE(ui().isLoading);
    EXPECT_TRUE(shown(ui().MyGamesGroup));
    ASSERT_TRUE(settle());
}

// With nothing stored the tab opens at once in its empty state instead of loading. The reply is
// held back 200 ms, and when it comes the open tab must be redrawn with its one row without a
// second call to Games().
TEST_F(DashBoardGamesTest, AnEmptyGamesTabIsRedrawnWhenAdsArriveWhileItIsOpen)
{
    SafeVar::SetString(RequestNames::SavedAdverstent, R"({"Ads":[]})");
    open(kDashboardScene);
    server.once("/general/getAd/*", test_support::delayed(ads({{"4", "Puzzle garden"}}), std::chrono::milliseconds(200)));
    ui().Games();
    EXPECT_FALSE(ui().isLoading);
    EXPECT_TRUE(shown(ui().EmptyGames));
    ASSERT_TRUE(settle());
    ASSERT_EQ(rows_of(ui().GamesContainer).row_count(), 1u);
    EXPECT_FALSE(shown(ui().EmptyGames));
}

struct JoinCase {
    const char* what;
    FakeReply reply;
    bool joined;
};

// A join is sent as a sync that carries the operation and the league id. Success hides the
// all-leagues panel and shows the server's message; a dropped connection or a refusal leaves that
// panel shown and the status line empty. In all three cases loading ends and currentPanel stays as
// it was set.
TEST_F(DashBoardGamesTest, JoiningALeagueGoesThroughTheSyncAndReportsItsOutcome)
{
    json accepted = json::parse(test_support::fixture_sync_envelope());
    // The message must be set before the envelope is dumped and tagged below, since the reply is
    // built from that text.
    accepted["msg"] = "به لیگ پیوستی";
    const JoinCase cases[] = {
        {"joined", {200, test_support::tagged_sync_answer(accepted.dump(), BuiltInKeys::get().SecretKey)}, true},
        {"connection dropped", test_support::closed_abruptly(), false},
        {"refused", {200, test_support::error_envelope("999")}, false},
    };
    open(kDashboardScene);
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.what);
        ui().currentPanel = "MyLeaguesGroup";
        server.once("/auth/Sync", c.reply);
        ui().Joinleague("5");
        EXPECT_TRUE(ui().isLoading);
        ASSERT_TRUE(settle());
        // The pointer leads into the fixture's own copy of the request list, which the next
        // last_request_to() call replaces, so the fields are read before any other lookup.
        const auto* sync = last_request_to("/auth/Sync");
        EXPECT_EQ(sync->field("operation"), "join_league");
        EXPECT_EQ(sync->field("operation_data"), "5");
        EXPECT_EQ(sync->field("GameId"), Zomiq::GetGameId());
        EXPECT_FALSE(ui().isLoading);
        EXPECT_EQ(ui().currentPanel, "MyLeaguesGroup");
        EXPECT_EQ(shown(ui().AllLeaguesGroup), !c.joined);
        // The status line holds the shaped form of Arabic-script text, so the expected message
        // goes through the same shaper before the comparison.
        EXPECT_EQ(status(), c.joined ? ArabicShaper::ShapeText(std::string_view("به لیگ پیوستی")) : "");
    }
}

// The checks follow the call directly, with no frame between; the user info panel that the scene
// opens with must still be the current one.
TEST_F(DashBoardGamesTest, AllLeaguesChangesNothingOnTheScreen)
{
    open(kDashboardScene);
    ui().AllLeagues();
    EXPECT_TRUE(shown(ui().UserInfoGroup));
    EXPECT_FALSE(shown(ui().AllLeaguesGroup));
    EXPECT_EQ(ui().currentPanel, "UserInfoGroup");
}

TEST_F(DashBoardGamesTest, TheLeaguesTabShowsItsEmptyState)
{
    server.on("/users/myLeagues", {200, test_support::ok_envelope({{"my_leagues", json::array()}})});
    open(kDashboardScene);
    ui().MyLeagues();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(shown(ui().MyLeaguesGroup));
    EXPECT_TRUE(shown(ui().EmptyLeagues));
}

// ---- Portrait and landscape ----

class DashboardLayoutTest : public DashBoardTest {
protected:
    // Puts the portrait size back while the engine is still running, before the base class tears
    // down.
    void TearDown() override
    {
        eng().set_screen_size({540, 960});
        DashBoardTest::TearDown();
    }
    // The layout controller sits on the same Canvas object as DashBoardUI; screen() throws if the
    // scene lacks it.
    DashbordUIManager& layout() { return screen<DashbordUIManager>(); }
    float spacing() { return layout().userInfoContent->get_component<engine::VerticalLayoutGroup>()->spacing; }
    engine::Vec2 upper_right() { return layout().content->transform().offset_max(); }
};

struct OrientationCase {
    engine::Vec2 screen;
    bool landscape;
    engine::Vec2 upperRight;
    float spacing;
};

// The size is set before the scene loads, so this covers the first layout and not a turn. A square
// screen counts as portrait: 700x700 gives the same values as 540x960, and only a width greater
// than the height gives landscape.
TEST_F(DashboardLayoutTest, TheFirstFrameLaysTheDashboardOutForTheScreensShape)
{
    const OrientationCase cases[] = {
        {{540, 960}, false, {0, -60}, 60},
        {{960, 540}, true, {-267, 0}, 15},
        {{700, 700}, false, {0, -60}, 60},
    };
    for (const OrientationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        eng().set_screen_size(c.screen);
        open(kDashboardScene);
        EXPECT_EQ(layout().isLandscape, c.landscape);
        EXPECT_EQ(layout().isPortrait, !c.landscape);
        EXPECT_EQ(shown(layout().header), c.landscape);
        EXPECT_EQ(shown(layout().landScapeMenu), c.landscape);
        EXPECT_EQ(shown(layout().portraitMenu), !c.landscape);
        EXPECT_FLOAT_EQ(upper_right().x, c.upperRight.x);
        EXPECT_FLOAT_EQ(upper_right().y, c.upperRight.y);
        EXPECT_FLOAT_EQ(spacing(), c.spacing);
    }
}

// Starts in portrait, turns to landscape and back in one loaded scene, so each turn must undo what
// the other set: menus, header, offsets and spacing.
TEST_F(DashboardLayoutTest, TurningTheScreenSwitchesTheLayoutOnTheNextFrames)
{
    open(kDashboardScene);
    eng().set_screen_size({960, 540});
    frames(2);
    EXPECT_TRUE(layout().isLandscape);
    EXPECT_FALSE(layout().isPortrait);
    EXPECT_TRUE(layout().changeToLandscape);
    EXPECT_TRUE(shown(layout().landScapeMenu));
    EXPECT_FALSE(shown(layout().portraitMenu));
    EXPECT_FLOAT_EQ(upper_right().x, -267);
    EXPECT_FLOAT_EQ(upper_right().y, 0);
    EXPECT_FLOAT_EQ(spacing(), 15);

    eng().set_screen_size({540, 960});
    frames(2);
    EXPECT_TRUE(layout().isPortrait);
    EXPECT_FALSE(layout().changeToLandscape);
    EXPECT_TRUE(shown(layout().portraitMenu));
    EXPECT_FALSE(shown(layout().header));
    // Turning back gives x -10, while a scene first laid out in portrait has x 0, as the test
    // above expects. The two paths use different offsets, so these numbers are not
    // interchangeable.
    EXPECT_FLOAT_EQ(upper_right().x, -10);
    EXPECT_FLOAT_EQ(upper_right().y, -60);
    EXPECT_FLOAT_EQ(spacing(), 60);
}

} // namespace
