/*
 * Sends pooled icons from a screen point to a currency's item in the wallet bar and counts them
 * from launch to landing. An Add call raises the currency's in-flight counter at once, up to a
 * limit, and puts the icons on the canvas, where they leave one after another. Each landing lowers
 * the counter by one. The positions the bar captured serve as targets, so the fixture waits for
 * them first.
 */
#include <functional>
#include <vector>

#include "fx/arc_move.h"
#include "shell/shell_fixture.h"

namespace {

class WalletFlyInTest : public ShellTest {
protected:
    // Shows the bar and lets it capture its items' places.
    void SetUp() override
    {
        ShellTest::SetUp();
        Zomiq::init();
        Zomiq::ShowUserWallet();
        run_for(1.0);
    }
    // Finds icons by their ArcMove component. Inactive ones are included because an icon waiting
    // for its turn is already on the canvas but switched off. The pointers do not own the icons.
    std::vector<engine::Object*> icons_on_canvas()
    {
        std::vector<engine::Object*> out;
        for (auto* arc : core().mainCanvas->get_components_in_children<ArcMove>(engine::Inactive::Include))
            out.push_back(&arc->object());
        return out;
    }
    int active(const std::vector<engine::Object*>& icons)
    {
        int n = 0;
        for (auto* icon : icons)
            n += icon->active_self() ? 1 : 0;
        return n;
    }
};

struct FlyCase {
    const char* name;
    std::function<bool(int, engine::Vec2)> add;
    // Members of ZomiqCore, read as core().*inFlight and core().*target, so one test body serves
    // all four currencies.
    int ZomiqCore::*inFlight;
    engine::Vec3 ZomiqCore::*target;
};

const FlyCase kCases[] = {
    {"coin", [](int n, engine::Vec2 at) { return Zomiq::AddCoin(n, at); }, &ZomiqCore::coinsInFlight,
        &ZomiqCore::coinWalletPosition},
    {"gem", [](int n, engine::Vec2 at) { return Zomiq::AddGem(n, at); }, &ZomiqCore::gemsInFlight,
        &ZomiqCore::gemWalletPosition},
    {"umoney", [](int n, engine::Vec2 at) { return Zomiq::AddUMoney(n, at); }, &ZomiqCore::umoneyInFlight,
        &ZomiqCore::umoneyWalletPosition},
    {"ticket", [](int n, engine::Vec2 at) { return Zomiq::AddTicket(n, at); }, &ZomiqCore::ticketsInFlight,
        &ZomiqCore::ticketWalletPosition},
};

TEST_F(WalletFlyInTest, PooledIconsFlyOneAfterAnotherToTheirItemAndEachArrivalCountsItselfDown)
{
    for (const FlyCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.add(3, {270, 700}));
        EXPECT_EQ(core().*c.inFlight, 3);
        const auto icons = icons_on_canvas();
        ASSERT_EQ(icons.size(), 3u);
        frames(1);
        EXPECT_EQ(active(icons), 1);
        // Icons leave at about 0, 0.1 and 0.2 s and land at 2.0, 2.1 and 2.2 s. The checks come at
        // 0.2 s with all out, at 2.05 s between the first two landings, and at 2.55 s after the
        // last.
        run_for(0.2);
        EXPECT_EQ(active(icons), 3);
        // Two seconds of flight for the first icon: it lands, the other two are still out.
        run_for(1.85);
        EXPECT_EQ(active(icons), 2);
        EXPECT_EQ(core().*c.inFlight, 2);
        run_for(0.5);
        EXPECT_EQ(active(icons), 0);
        EXPECT_EQ(core().*c.inFlight, 0);
        for (auto* icon : icons)
            EXPECT_EQ(icon->transform().position(), core().*c.target);
        // Landed icons stay on the canvas. Moving them back under the pool host keeps them out of
        // the next currency's count of three.
        for (auto* icon : icons)
            icon->set_parent(core().poolHost.get());
    }
}

TEST_F(WalletFlyInTest, NothingMoreFliesWhileACurrencyIsAtItsLimitAndItFliesAgainOnceLanded)
{
    const int limit = core().MaxShownGems;
    // Three more than the limit are asked for and only the limit flies, yet the call returns true:
    // the result says nothing about the number of icons.
    ASSERT_TRUE(Zomiq::AddGem(limit + 3, {270, 700}));
    EXPECT_EQ(core().gemsInFlight, limit);
    const auto first = icons_on_canvas().size();
    ASSERT_TRUE(Zomiq::AddGem(4, {270, 700}));
    EXPECT_EQ(icons_on_canvas().size(), first);
    EXPECT_EQ(core().gemsInFlight, limit);
    // The last icon leaves 0.1 s after the one before it and flies for two seconds.
    run_for(0.1 * limit + 2.2);
    EXPECT_EQ(core().gemsInFlight, 0);
    ASSERT_TRUE(Zomiq::AddGem(2, {270, 700}));
    EXPECT_EQ(core().gemsInFlight, 2);
}

} // namespace
