// The daily gift scene against the fake server: the sync that brings the day's gifts, the wait
// for it, and a whole roll from the spin to the prize on the wallet bar.

#include <string>

#include <gtest/gtest.h>

#include "core/built_in_keys.h"
#include "engine/core/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/text.h"
#include "extras/daily_gift_scene.h"
#include "extras/prize_wheel.h"
#include "reward_screens_fixture.h"
#include "shell/status_controller.h"

namespace {

using json = nlohmann::ordered_json;

class DailyGiftServerTest : public RewardScreensTest {
protected:
    DailyGiftServerTest()
    {
        log_in();
        active_prefs().set_int("DailyMsg", 1);
    }
    // The fixture's sync answer with ten gifts of `amount` coins; the server's record of the
    // user's coins (a game value) is `coins`.
    static std::string sync_answer(int amount, int coins)
    {
        json data = json::parse(test_support::fixture_sync_envelope())["data"];
        data["gifts"] = test_support::fixture_wheel_gifts(amount);
        data["game_data"] = json::array({{{"id", "1"}, {"key", "ZQCoin_inc"}, {"value", std::to_string(coins)},
                                          {"date", "2026-12-30"}}});
        return test_support::tagged_sync_answer(test_support::ok_envelope(data), BuiltInKeys::get().SecretKey);
    }
    DailyGiftSceneController& gift() { return controller<DailyGiftSceneController>(); }
    LutRot& wheel() { return *LutRot::lutRot.get(); }
    std::string status_title() { return gift().Title->text_utf8(); }
    std::string wallet_coins()
    {
        return ZomiqCore::get().walletBar->get_component<StatusController>()->CoinsAmount->text_utf8();
    }
    // A fast sideways drag across the wheel, released while still moving.
    void drag()
    {
        engine::Input& in = engine_->input();
        const float y = 480;
        in.push({engine::InputEvent::Kind::PointerDown, engine::Key::Unknown, {400, y}});
        for (int i = 1; i <= 6; ++i)
            in.push({engine::InputEvent::Kind::PointerMove, engine::Key::Unknown, {400.0f - 40.0f * static_cast<float>(i), y}}, i);
        in.push({engine::InputEvent::Kind::PointerUp, engine::Key::Unknown, {160, y}}, 7);
        frames(9);
    }
};

TEST_F(DailyGiftServerTest, ASyncWithNoAnswerWithinTwentySecondsShowsTheErrorAndKeepsTheDayOpen)
{
    // The answer is held back far longer than the scene waits; the frames below do not wait
    // for it, so only game time passes.
    server.on("/auth/Sync", test_support::delayed(sync_answer(7, 250), std::chrono::seconds(60)));
    open("ZomiqDailyGiftScene");
    gift().SpinWheel();
    ASSERT_TRUE(gift().waiting_for_sync());
    frames(19 * 60 + 50);
    EXPECT_TRUE(gift().waiting_for_sync());
    EXPECT_TRUE(gift().LoadingPanel->active_self());
    frames(20);
    EXPECT_FALSE(gift().waiting_for_sync());
    EXPECT_FALSE(gift().LoadingPanel->active_self());
    EXPECT_EQ(status_title(), Zomiq::translate("Error"));
    EXPECT_EQ(gift().Description->text_utf8(), Zomiq::translate("ConnectionError"));
    EXPECT_TRUE(Zomiq::IsDailyGiftAvailable());
    // An answer after the time-out changes nothing.
    gift().OnGiftsSynced(true);
    EXPECT_EQ(status_title(), Zomiq::translate("Error"));
    EXPECT_NE(wheel().state, "rotating");
}

TEST_F(DailyGiftServerTest, TheDaysGiftsRollOnTheWheelAndThePrizeReachesTheWalletBar)
{
    server.once("/auth/Sync", {200, sync_answer(7, 250), "application/json"});
    server.on("/auth/Sync", {200, sync_answer(7, 257), "application/json"});
    open("ZomiqDailyGiftScene");
    gift().SpinWheel();
    ASSERT_TRUE(run_until([&] { return wheel().state == "rotating"; }));
    EXPECT_EQ(wallet_coins(), "250");
    EXPECT_FALSE(Zomiq::IsDailyGiftAvailable());
    drag();
    ASSERT_TRUE(run_until([&] { return wheel().state == "finished"; }, 3000));
    EXPECT_EQ(status_title(), Zomiq::translate("GiftClaimed"));
    EXPECT_EQ(gift().prizes[static_cast<std::size_t>(wheel().segmentIndex)].amount, 7);
    // The follow-up sync carries the prize; the server's answer confirms it.
    EXPECT_EQ(Zomiq::GetCoin(), 257);
    ASSERT_TRUE(run_until_answered(2));
    run_for(3);
    EXPECT_EQ(Zomiq::GetCoin(), 257);
    EXPECT_EQ(wallet_coins(), "257");
    EXPECT_EQ(Zomiq::GetInt("ZQdailyGift", 0), 1);
}

// Against a server that keeps the wallet, as the real one does: the status panel is on show
// with the prize, and the prize stays in the wallet after the follow-up sync.
TEST_F(DailyGiftServerTest, TheStatusShowsThePrizeAndTheWalletKeepsItAfterTheSync)
{
    test_support::serve_fixture_wallet(server, BuiltInKeys::get().SecretKey, test_support::fixture_wheel_gifts(5));
    open("ZomiqDailyGiftScene");
    gift().SpinWheel();
    ASSERT_TRUE(run_until([&] { return wheel().state == "rotating"; }));
    ASSERT_EQ(engine_->active_scene_name(), "ZomiqDailyGiftScene");
    EXPECT_EQ(Zomiq::GetCoin(), 250);
    drag();
    ASSERT_TRUE(run_until([&] { return wheel().state == "finished"; }, 3000));
    ASSERT_EQ(engine_->active_scene_name(), "ZomiqDailyGiftScene");
    const std::size_t synced = server.request_count();
    ASSERT_NE(gift().StatusPanel.get(), nullptr);
    EXPECT_TRUE(gift().StatusPanel->active_in_hierarchy());
    EXPECT_TRUE(gift().Coin->active_in_hierarchy());
    EXPECT_EQ(status_title(), Zomiq::translate("GiftClaimed"));
    EXPECT_EQ(gift().Description->text_utf8(), "5");
    // Nothing is drawn over the panel's texts.
    engine::Graphic* top = engine_->module<engine::EventSystem>().raycast(
        engine::screen_bounds(gift().Title->transform()).center());
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(&top->object() == gift().StatusPanel.get() || top->object().is_child_of(*gift().StatusPanel))
        << top->object().name();
    EXPECT_EQ(Zomiq::GetCoin(), 255);
    ASSERT_TRUE(run_until_answered(synced + 1));
    run_for(3);
    EXPECT_EQ(Zomiq::GetCoin(), 255);
    EXPECT_EQ(SafeVar::GetString("ZQCoin_inc", ""), "255");
    EXPECT_EQ(wallet_coins(), "255");
}

} // namespace
