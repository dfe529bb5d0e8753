/*
 * Runs the more games screen against the fake server, which answers both the ad list and the
 * connection check. The screen asks for the list on loading and adds its tiles one after another,
 * while failed checks raise an offline dialog and repeat until a list arrives. Tests set the
 * server's replies before loading the scene, then judge the screen by its tiles, its dialogs and
 * the requests the server recorded. Timings are in game time, which advances only as frames are
 * stepped.
 */
#include "extras/more_games_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "reward_screens_fixture.h"

namespace {

using test_support::FakeReply;

// An ad answer of `count` games named "Game <i>" with their store pages.
std::string ads_answer(int count)
{
    // Ids start at 50 so that a tile's id cannot be mistaken for its index.
    nlohmann::ordered_json ads = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i)
        ads.push_back({{"id", std::to_string(50 + i)}, {"name", "Game " + std::to_string(i)}, {"des", ""}, {"pic", ""},
                       {"version", "1"}, {"download_url", "https://store.example.com/game" + std::to_string(i)}});
    return engine::dump_json(nlohmann::ordered_json{{"result", "OK"}, {"msg", ""}, {"Ads", ads}});
}

class MoreGamesTest : public RewardScreensTest {
protected:
    MoreGamesTest()
    {
        // The check address is a static value, so it is pointed at the fake server before any test
        // loads the scene.
        MoreGamesUI::netCheckUrl = server.url("/ping");
        server.on("/ping", {200, "<html>up</html>", "text/html"});
    }

    // Both the check and the list have to fail, because a list that arrives ends the checks even
    // while the check address is down.
    void offline()
    {
        server.on("/ping", test_support::closed_abruptly());
        server.on("/general/getAd/*", test_support::closed_abruptly());
    }
    MoreGamesUI& ui() { return controller<MoreGamesUI>(); }
    bool spinner_shown() { return ui().loading->active_self(); }
    std::vector<std::string> paths(const std::string& prefix) const
    {
        std::vector<std::string> out;
        // rfind() with position 0 can match only at the start, which makes this a prefix test.
        for (const auto& r : server.requests())
            if (r.path.rfind(prefix, 0) == 0)
                out.push_back(r.path);
        return out;
    }
    // Game time at which each check request reached the server, over `seconds` from now.
    std::vector<double> check_times(double seconds, std::size_t* most_dialogs = nullptr)
    {
        std::vector<double> times;
        // Requests made before the call are counted as seen, so only new checks get a time.
        std::size_t seen = paths("/ping").size();
        engine::HttpClient& client = engine_->module<engine::HttpModule>().client();
        const double end = engine_->clock().time() + seconds;
        while (engine_->clock().time() < end) {
            engine_->step(0.05);
            // Waits up to 20 ms of real time while game time stands still, so a request can get
            // through without stretching the measured gaps. The times are therefore good to about
            // one 0.05 second frame.
            if (client.in_flight() > 0)
                client.wait(std::chrono::milliseconds(20));
            for (std::size_t n = paths("/ping").size(); seen < n; ++seen)
                times.push_back(engine_->clock().time());
            if (most_dialogs)
                *most_dialogs = std::max(*most_dialogs, dialogs().size());
        }
        return times;
    }
};

TEST_F(MoreGamesTest, TenAdsGiveTenTilesTheLastMadeThreePointSixSecondsAfterTheList)
{
    server.on("/general/getAd/*", {200, ads_answer(10), "application/json"});
    engine_->load_scene("ZomiqMoreGames");
    ASSERT_TRUE(run_until([&] { return ui().list_loaded(); }));
    const double listed = engine_->clock().time();
    EXPECT_EQ(ui().gameBtns.size(), 1u);
    // One tile is there at once and the others follow 0.4 seconds apart. After 3.55 seconds eight
    // more have come, the last at 3.2, making nine; the tenth is due at 9 x 0.4 = 3.6, inside the
    // next 0.1.
    run_for(3.55, 0.05);
    EXPECT_EQ(ui().gameBtns.size(), 9u);
    run_for(0.1, 0.05);
    ASSERT_EQ(ui().gameBtns.size(), 10u);
    EXPECT_NEAR(engine_->clock().time() - listed, 3.65, 0.01);
    run_for(0.5);
    for (int i = 0; i < 10; ++i) {
        auto& item = *ui().gameBtns[static_cast<std::size_t>(i)]->get_component<MoreGameItem>();
        EXPECT_EQ(item.index, i);
        EXPECT_EQ(item.name->text_utf8(), "Game " + std::to_string(i));
        EXPECT_EQ(item.data.id, std::to_string(50 + i));
    }
    ui().gameBtns[7]->get_component<MoreGameItem>()->Open();
    EXPECT_EQ(links, (std::vector<std::string>{"https://store.example.com/game7"}));
    EXPECT_EQ(paths("/general/getAd/").front(), "/general/getAd/" + ZomiqCore::get().GameId + "/10/1");
}

TEST_F(MoreGamesTest, TheSpinnerHidesWhenTheFirstIconArrivesAndTheWalletBarStaysHidden)
{
    server.on("/general/getAd/*", {200, ads_answer(10), "application/json"});
    engine_->load_scene("ZomiqMoreGames");
    frames(2);
    EXPECT_TRUE(spinner_shown());
    ASSERT_TRUE(run_until([&] { return !spinner_shown(); }));
    // Fewer than ten tiles shows that the spinner does not wait for the whole list.
    EXPECT_LT(ui().gameBtns.size(), 10u);
    EXPECT_FALSE(ZomiqCore::get().isWalletShown);
    ui().BackToPreviousScene();
    run_for(2);
    EXPECT_EQ(engine_->active_scene().name(), "start");
    // Going back must not bring up a wallet bar that was hidden before.
    EXPECT_FALSE(ZomiqCore::get().isWalletShown);
}

TEST_F(MoreGamesTest, OfflineChecksPauseThreeToFiveSecondsAndKeepOneDialogUp)
{
    offline();
    engine_->load_scene("ZomiqMoreGames");
    std::size_t most = 0;
    const std::vector<double> times = check_times(40, &most);
    // With gaps of at most 5.2 seconds, the first check and seven more fit in 7 x 5.2 = 36.4 of
    // the 40 seconds.
    ASSERT_GE(times.size(), 8u);
    std::vector<double> gaps;
    for (std::size_t i = 1; i < times.size(); ++i) {
        gaps.push_back(times[i] - times[i - 1]);
        EXPECT_GE(gaps.back(), 3.0) << i;
        // The extra 0.2 over the five second pause allows for frame steps and the time a failing
        // request takes.
        EXPECT_LE(gaps.back(), 5.2) << i;
    }
    // The pauses come from the seeded random, not one fixed value.
    EXPECT_GT(*std::max_element(gaps.begin(), gaps.end()) - *std::min_element(gaps.begin(), gaps.end()), 0.3);
    EXPECT_EQ(most, 1u);
    EXPECT_FALSE(spinner_shown());
    EXPECT_EQ(dialogs(), (std::vector<std::string>{Zomiq::translate("nonet-1")}));

    // Closed, the dialog comes back once at the next failed check.
    dialog()->OnNoClicked();
    run_for(1);
    most = 0;
    // Six seconds is longer than the longest pause, so at least one failed check falls inside.
    check_times(6, &most);
    EXPECT_EQ(most, 1u);
}

TEST_F(MoreGamesTest, ARetryAsksWithoutTheListFlagAndKeepsOneCheckLoop)
{
    offline();
    engine_->load_scene("ZomiqMoreGames");
    ASSERT_TRUE(run_until([&] { return dialog() != nullptr; }));
    for (int retry = 0; retry < 3; ++retry) {
        // Retries come a second apart, less than the shortest pause. A retry that started a second
        // loop beside the first would show up below as gaps under three seconds.
        run_for(1);
        ASSERT_NE(dialog(), nullptr);
        dialog()->OnYesClicked();
    }
    const std::vector<double> times = check_times(30);
    ASSERT_GE(times.size(), 2u);
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 3.0) << i;
    const auto asked = paths("/general/getAd/");
    // One request from loading the scene and one for each of the three retries; the repeated
    // checks themselves never ask for the list.
    ASSERT_EQ(asked.size(), 4u);
    const std::string base = "/general/getAd/" + ZomiqCore::get().GameId + "/10";
    EXPECT_EQ(asked[0], base + "/1");
    for (std::size_t i = 1; i < asked.size(); ++i)
        EXPECT_EQ(asked[i], base);
}

TEST_F(MoreGamesTest, AListArrivingBehindTheOfflineDialogFillsTheScreenAndStopsTheChecks)
{
    server.on("/ping", test_support::closed_abruptly());
    // The delay lets the check fail first, so the dialog is already up when the list comes.
    server.on("/general/getAd/*", test_support::delayed(ads_answer(3), std::chrono::milliseconds(400)));
    engine_->load_scene("ZomiqMoreGames");
    ASSERT_TRUE(run_until([&] { return dialog() != nullptr; }));
    EXPECT_FALSE(ui().list_loaded());
    ASSERT_TRUE(run_until([&] { return ui().gameBtns.size() == 3; }));
    EXPECT_EQ(dialogs().size(), 1u);
    const std::size_t checks = paths("/ping").size();
    // Twelve seconds would hold at least two checks at the longest pause, so an unchanged count
    // means the loop has ended. The dialog stays until the user closes it.
    run_for(12, 0.1);
    EXPECT_EQ(paths("/ping").size(), checks);
    EXPECT_EQ(dialogs().size(), 1u);
}

TEST_F(MoreGamesTest, AListThatArrivesAgainReplacesTheTiles)
{
    server.on("/general/getAd/*", {200, ads_answer(4), "application/json"});
    engine_->load_scene("ZomiqMoreGames");
    ASSERT_TRUE(run_until([&] { return ui().gameBtns.size() == 4; }));
    ui().RetryLoad();
    ASSERT_TRUE(run_until([&] { return ui().gameBtns.size() == 4 && ui().list_loaded(); }));
    // Four tiles need 3 x 0.4 = 1.2 seconds, so a complete second set has been made by now.
    run_for(2);
    // Counts the objects under the parent, which would reveal old tiles that were dropped from
    // gameBtns but left on the screen.
    EXPECT_EQ(ui().itemParent->child_count(), 4u);
}

TEST_F(MoreGamesTest, LatinNamesKeepTheirWordOrderAndPersianNamesAreJoinedInEveryLanguage)
{
    const std::string persian = "\u0628\u0627\u063A \u067E\u0627\u0632\u0644";
    std::string answer = ads_answer(2);
    // Swaps the name inside the finished JSON text. "Game 0" is six characters long and occurs
    // only as the name, since the store address has "game0" in lower case without a space.
    answer.replace(answer.find("Game 0"), 6, persian);
    answer.replace(answer.find("Game 1"), 6, "Puzzle garden");
    server.on("/general/getAd/*", {200, answer, "application/json"});
    for (int lang : {0, 1, 3}) {
        SCOPED_TRACE(lang);
        // The language is set before the scene loads, so the names are processed under it from the
        // start.
        Zomiq::SetLang(lang);
        engine_->load_scene("ZomiqMoreGames");
        ASSERT_TRUE(run_until([&] { return ui().gameBtns.size() == 2; }));
        const auto name = [&](std::size_t i) { return ui().gameBtns[i]->get_component<MoreGameItem>()->data.name; };
        EXPECT_EQ(name(1), "Puzzle garden");
        // Joined, the beh at the start of a word becomes its joining form.
        EXPECT_NE(name(0), persian);
        EXPECT_EQ(name(0).find("\u0628"), std::string::npos) << name(0);
    }
}

} // namespace
