/*
 * Plays the daily gift scene and its prize wheel through a spin without waiting for a server:
 * tests plant a sync result and a gift list in the core, then call the sync's callback themselves.
 * The working order is answer(), SpinWheel(), OnGiftsSynced(), since the callback acts on what was
 * planted for a spin in progress. Wallet and taken day live in stored values that outlast a scene
 * load, so repeated cases clear the day and compare wallet differences instead of absolute
 * amounts.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/core_services.h"
#include "engine/core/random.h"
#include "engine/services/dates.h"
#include "engine/ui/text.h"
#include "extras/daily_gift_scene.h"
#include "extras/prize_wheel.h"
#include "extras/reward_scenes.h"
#include "shell/shell_fixture.h"

namespace {

class DailyGiftTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // After the platform's reset, which puts the real clock back.
        engine::set_local_clock([] { return *engine::make_local_time(2026, 12, 30, 10); });
        // The scene has to be registered before load_scene() below can find it by name.
        register_reward_scenes(eng());
        store.set_int("DailyMsg", 1);
        eng().load_scene("ZomiqDailyGiftScene");
        frames(2);
    }
    // Searches the active scene's root objects anew on each call, so after a reload it yields the
    // new scene's controller; a reference kept from before fresh_visit() must not be reused.
    // Throwing fails the test with a readable message instead of a null dereference.
    DailyGiftSceneController& controller()
    {
        engine::Scene& scene = eng().active_scene();
        for (std::size_t i = 0; i < scene.root_count(); ++i)
            if (auto* c = scene.root(i)->get_component<DailyGiftSceneController>())
                return *c;
        throw std::runtime_error("no daily gift controller");
    }
    // Dereferences a static reference unchecked, so a scene with a wheel must be loaded first.
    LutRot& wheel() { return *LutRot::lutRot.get(); }
    // The sync answer as the platform leaves it: the gifts and the day's flag.
    void answer(const std::string& result, const std::string& taken, std::size_t gifts, const std::string& amount = "7",
                const std::string& currency = "c0")
    {
        auto r = std::make_shared<Result>();
        r->result = result;
        r->data = MainModel{};
        r->data->dailyGiftIsTaken = taken;
        core().latestResult = r;
        std::vector<GiftModel> list(gifts);
        for (GiftModel& g : list) {
            g.amount = amount;
            g.cr_type = currency;
        }
        core().loadedGifts = list;
    }
    // Leaves the day open and enters the scene again.
    void fresh_visit()
    {
        // A stored day equal to today would keep SpinWheel() from starting a sync, so a second
        // case in a loop would never reach its answer.
        store.set_string("ZQLastTakenDailyGift", "");
        eng().load_scene("ZomiqDailyGiftScene");
        frames(2);
    }
    std::string status_title() { return controller().Title->text_utf8(); }
    std::string stored_day() { return store.get_string("ZQLastTakenDailyGift", ""); }
};

TEST(PrizeWheelIndex, TheSegmentIsTheNearestStepOfMinus36RoundedToEven)
{
    // The expected values follow round(angle / -36) wrapped into 0 to 9, with halves going to the
    // even step. 18 gives -0.5, which rounds to 0; 54 gives -1.5, which rounds to -2 and wraps to
    // 8; -17 and -19 fall on either side of the half step.
    struct Case {
        float angle;
        int segment;
    } cases[] = {{0, 0}, {18, 0}, {54, 8}, {-36, 1}, {36, 9}, {-360, 0}, {-17, 0}, {-19, 1}, {-324, 9}, {720, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LutRot::SegmentAt(c.angle), c.segment) << c.angle;
}

TEST_F(DailyGiftTest, TheSyncAnswerDecidesBetweenRollErrorAndExpired)
{
    // An empty title_key means the title is not checked. The day is used up by an OK answer even
    // when it brings no roll, as with the nine gifts that are one short of the wheel's ten; only
    // the ERROR row leaves it open.
    struct Case {
        std::string result, taken;
        std::size_t gifts;
        std::string title_key, rolled_state;
        bool day_stored;
    } cases[] = {
        {"OK", "0", 10, "", "rotating", true},
        {"OK", "1", 10, "TodayExpires", "disable", true},
        {"ERROR", "0", 10, "Error", "disable", false},
        {"OK", "0", 9, "NoPrize", "disable", true},
    };
    for (const Case& c : cases) {
        fresh_visit();
        answer(c.result, c.taken, c.gifts);
        controller().SpinWheel();
        controller().OnGiftsSynced(true);
        EXPECT_EQ(wheel().state, c.rolled_state) << c.result << c.taken << c.gifts;
        if (!c.title_key.empty()) {
            EXPECT_EQ(status_title(), Zomiq::translate(c.title_key));
        }
        EXPECT_EQ(!stored_day().empty(), c.day_stored);
    }
}

TEST_F(DailyGiftTest, AFailedSyncShowsTheErrorAndKeepsTheDayOpen)
{
    answer("OK", "0", 10);
    controller().SpinWheel();
    // The planted answer is a good one, so the false flag alone must lead to the error.
    controller().OnGiftsSynced(false);
    EXPECT_EQ(status_title(), Zomiq::translate("Error"));
    EXPECT_TRUE(stored_day().empty());
    EXPECT_TRUE(Zomiq::IsDailyGiftAvailable());
}

TEST_F(DailyGiftTest, ADayIsTakenOnceAndOpensAgainTheNextDay)
{
    answer("OK", "0", 10);
    controller().SpinWheel();
    controller().OnGiftsSynced(true);
    EXPECT_EQ(stored_day(), "12/30/2026");
    EXPECT_FALSE(Zomiq::IsDailyGiftAvailable());
    // With the day already stored, another spin must not even begin to wait for a sync.
    controller().SpinWheel();
    EXPECT_FALSE(controller().waiting_for_sync());
    // Only 23 hours after the first spin, so it is the calendar date that reopens the day, not a
    // full day's wait.
    engine::set_local_clock([] { return *engine::make_local_time(2026, 12, 31, 9); });
    EXPECT_TRUE(Zomiq::IsDailyGiftAvailable());
}

TEST_F(DailyGiftTest, AGrantedPrizeReachesTheWalletAndItsRunningTotal)
{
    struct Case {
        std::string currency;
        int coins, gems, tickets;
    } cases[] = {
        {"c0", 7, 0, 0},
        {"c1", 0, 7, 0},
        {"c2", 0, 0, 7},
        {"c9", 0, 0, 0},
    };
    for (const Case& c : cases) {
        fresh_visit();
        // The wallet carries over from one case to the next, so each round takes its own starting
        // values. The "0" defaults keep std::stoi from throwing while a total has not been stored
        // yet.
        const int coins = Zomiq::GetCoin(), gems = Zomiq::GetGem(), tickets = Zomiq::GetTicket();
        const int gem_total = std::stoi(SafeVar::GetString("ZQdailyGiftGem", "0"));
        const int ticket_total = std::stoi(SafeVar::GetString("ZQdailyGiftTicket", "0"));
        answer("OK", "0", 10, "7", c.currency);
        controller().SpinWheel();
        controller().OnGiftsSynced(true);
        // Pays a prize directly, without rolling the wheel. All ten gifts are alike, so index 3
        // stands for any of them; the unknown currency "c9" pays nothing yet still shows the
        // claimed title and the celebration.
        controller().GrantGiftAt(3);
        EXPECT_EQ(Zomiq::GetCoin() - coins, c.coins) << c.currency;
        EXPECT_EQ(Zomiq::GetGem() - gems, c.gems) << c.currency;
        EXPECT_EQ(Zomiq::GetTicket() - tickets, c.tickets) << c.currency;
        EXPECT_EQ(std::stoi(SafeVar::GetString("ZQdailyGiftGem", "0")) - gem_total, c.gems);
        EXPECT_EQ(std::stoi(SafeVar::GetString("ZQdailyGiftTicket", "0")) - ticket_total, c.tickets);
        EXPECT_EQ(status_title(), Zomiq::translate("GiftClaimed"));
        EXPECT_EQ(controller().Celebration->active_self(), true);
    }
}

TEST_F(DailyGiftTest, AnAmountThatIsNotANumberCountsAsNothing)
{
    answer("OK", "0", 10, "lots");
    controller().SpinWheel();
    controller().OnGiftsSynced(true);
    EXPECT_EQ(wheel().state, "rotating");
    // The bad amount becomes 0 and is logged, while the roll still starts.
    EXPECT_EQ(controller().prizes[0].amount, 0);
    EXPECT_TRUE(logged_containing("not a number"));
}

TEST_F(DailyGiftTest, AFastDragRollsToTheSegmentItStopsOnAndPaysThatPrize)
{
    // Ten equal prizes make the payout 5 on whichever segment the wheel stops.
    answer("OK", "0", 10, "5", "c0");
    controller().SpinWheel();
    controller().OnGiftsSynced(true);
    engine::Input& in = eng().input();
    const float y = 480;
    // The pointer goes from x = 400 to 160 in six moves of 40 and is let go straight after the
    // last one, so the wheel is released with speed.
    in.push({engine::InputEvent::Kind::PointerDown, engine::Key::Unknown, {400, y}});
    for (int i = 1; i <= 6; ++i)
        in.push({engine::InputEvent::Kind::PointerMove, engine::Key::Unknown, {400.0f - 40.0f * static_cast<float>(i), y}}, i);
    in.push({engine::InputEvent::Kind::PointerUp, engine::Key::Unknown, {160, y}}, 7);
    frames(9);
    EXPECT_EQ(wheel().state, "rotated");
    // Read after the release but before the roll ends, so the difference below holds only the
    // prize.
    const int coins = Zomiq::GetCoin();
    run_for(15, 0.05);
    EXPECT_EQ(wheel().state, "finished");
    EXPECT_EQ(Zomiq::GetCoin() - coins, 5);
}

TEST_F(DailyGiftTest, TheReturnKeyTestRollReplacesARealRollOnlyForDevelopers)
{
    for (bool developer : {false, true}) {
        core().DeveloperMode = developer;
        // Stays -1 unless the roll's own callback runs, which is how the test tells a real roll
        // from the test roll.
        int reported = -1;
        LutRot::StartRoll(std::vector<WheelPrize>(10, WheelPrize{5, "c0"}), [&reported](int i) { reported = i; });
        eng().input().press_key(engine::Key::Return);
        frames(2);
        // Ends the roll by hand instead of waiting for the wheel to slow down.
        wheel().RollFinished();
        EXPECT_EQ(reported >= 0, !developer) << developer;
    }
}

} // namespace
