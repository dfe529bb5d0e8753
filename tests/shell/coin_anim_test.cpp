/*
 * Flies currency icons to a wallet bar that is not there: the fixture writes the item positions,
 * the visibility flags and the icon size straight into the ZomiqCore singleton, and the tests read
 * the outcome from there and from the icon. A test makes an icon, starts its flight with one of
 * the setters and steps the engine at a fixed 60 frames a second. Starting raises that currency's
 * in-flight counter and picks the target; arrival lowers the counter and puts the inactive icon
 * under the pools object.
 */
#include "shell/coin_anim.h"

#include <functional>
#include <memory>

#include "core/core_fixture.h"
#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace {

// Icons on a plain canvas, with the wallet bar's captured state set by hand.
class CoinAnimTest : public CoreTest {
protected:
    CoinAnimTest()
    {
        engine::EngineConfig config;
        config.seed = 1234;
        engine_ = std::make_unique<engine::Engine>(config);
        canvas = &engine::create_object("Canvas");
        pools = &engine::create_object("Pools");
        // Started first: the start-up copies the settings over the state set below.
        Zomiq::init();
        ZomiqCore& core = ZomiqCore::get();
        core.poolHost = pools;
        // Started already, so a wallet refresh does not copy the settings over the state below.
        core.isInit = true;
        core.mainCanvasCreated = true;
        core.isWalletShown = true;
        core.ShowCoins = core.ShowGems = core.ShowUmoney = core.ShowTicket = true;
        // Each item has its own x, from 400 down to 100, so an icon sent to another currency's
        // item misses its expected target.
        core.coinWalletPosition = {400, 900, 5};
        core.gemWalletPosition = {300, 900, 5};
        core.umoneyWalletPosition = {200, 900, 5};
        core.ticketWalletPosition = {100, 900, 5};
        core.walletIconSize = {48, 48};
    }
    // The engine goes while the CoreTest base is still whole. The canvas and pools pointers own
    // nothing and must not be used after this.
    ~CoinAnimTest() override { engine_.reset(); }

    CoinAnim& icon(engine::Vec3 at = {270, 480, 0})
    {
        engine::Object& o = engine::create_object("icon", canvas);
        o.transform().set_position(at);
        return o.add_component<CoinAnim>();
    }
    // Runs whole frames: 0.75 gives 45 steps and 0.05 gives 3. Adding 0.5 before the cast keeps a
    // product just below a whole number from losing a frame.
    void seconds(double s)
    {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i)
            engine_->step(1.0 / 60.0);
    }

    std::unique_ptr<engine::Engine> engine_;
    engine::Object* canvas = nullptr;
    engine::Object* pools = nullptr;
};

// inFlight points to a member of ZomiqCore, so one test body can read the counter of whichever
// currency the case starts.
struct KindCase {
    const char* name;
    std::function<void(CoinAnim&)> start;
    int ZomiqCore::*inFlight;
    engine::Vec3 target;
};

// The targets repeat the positions set in the fixture and must change with them. Only the coin
// keeps its item's z of 5; the other three end at z 0.
const std::vector<KindCase>& kinds()
{
    static const std::vector<KindCase> cases = {
        {"coin", [](CoinAnim& a) { a.SetCoinAnim({}); }, &ZomiqCore::coinsInFlight, {400, 900, 5}},
        {"gem", [](CoinAnim& a) { a.SetGemAnim({}); }, &ZomiqCore::gemsInFlight, {300, 900, 0}},
        {"umoney", [](CoinAnim& a) { a.SetUmoneyAnim({}); }, &ZomiqCore::umoneyInFlight, {200, 900, 0}},
        {"ticket", [](CoinAnim& a) { a.SetTicketAnim({}); }, &ZomiqCore::ticketsInFlight, {100, 900, 0}},
    };
    return cases;
}

TEST_F(CoinAnimTest, EveryCurrencyFliesToItsItemAndCountsItselfDownOnArrival)
{
    for (const auto& k : kinds()) {
        SCOPED_TRACE(k.name);
        CoinAnim& a = icon();
        seconds(0.1);
        k.start(a);
        EXPECT_EQ(ZomiqCore::get().*k.inFlight, 1);
        seconds(0.75);
        EXPECT_TRUE(a.object().active_self());
        EXPECT_EQ(ZomiqCore::get().*k.inFlight, 1) << "still flying half way";
        seconds(0.8);
        // By now 45 + 48 = 93 frames, 1.55 s, have passed since the start. The icon is pooled
        // rather than destroyed, so it can still be read.
        EXPECT_EQ(a.transform().position(), k.target);
        EXPECT_FALSE(a.object().active_self());
        EXPECT_EQ(a.object().parent(), pools);
        EXPECT_EQ(ZomiqCore::get().*k.inFlight, 0);
    }
}

TEST_F(CoinAnimTest, AnItemNotOnScreenSendsItsIconAboveTheScreen)
{
    struct Case {
        const char* name;
        std::function<void(ZomiqCore&)> hide;
    };
    const std::vector<Case> cases = {
        {"setting off", [](ZomiqCore& c) { c.ShowCoins = c.ShowGems = c.ShowUmoney = c.ShowTicket = false; }},
        {"no overlay yet", [](ZomiqCore& c) { c.mainCanvasCreated = false; }},
        {"wallet hidden", [](ZomiqCore& c) { c.isWalletShown = false; }},
    };
    for (const auto& c : cases) {
        for (const auto& k : kinds()) {
            SCOPED_TRACE(std::string(c.name) + ", " + k.name);
            ZomiqCore& core = ZomiqCore::get();
            // A case only switches flags off, so all of them are switched on again before each
            // icon.
            core.ShowCoins = core.ShowGems = core.ShowUmoney = core.ShowTicket = true;
            core.mainCanvasCreated = core.isWalletShown = true;
            c.hide(core);
            CoinAnim& a = icon();
            k.start(a);
            // The height is 960 + 240 = 1200, a quarter of 960 above the top. No frame has run, so
            // the target must be chosen by the start call itself.
            EXPECT_EQ(a.target, (engine::Vec3{0, 960 + 960 / 4, 0}));
        }
    }
}

// The size is changed while the icon exists, which shows that it is read again on later frames and
// not just once; a scale of 2 also returns to 1.
TEST_F(CoinAnimTest, IconsTakeTheWalletIconSizeEveryFrame)
{
    ZomiqCore::get().walletIconSize = {};
    CoinAnim& a = icon();
    a.transform().set_local_scale({2, 2, 2});
    seconds(0.05);
    EXPECT_EQ(a.transform().size_delta(), (engine::Vec2{0, 0})) << "before the bar captured its size";
    ZomiqCore::get().walletIconSize = {48, 48};
    seconds(0.05);
    EXPECT_EQ(a.transform().size_delta(), (engine::Vec2{48, 48}));
    EXPECT_EQ(a.transform().local_scale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(CoinAnimTest, ManyIconsInFlightCountUpAndAllComeBack)
{
    std::vector<CoinAnim*> flying;
    for (int i = 0; i < 20; ++i)
        flying.push_back(&icon({static_cast<float>(10 * i), 100, 0}));
    seconds(0.05);
    for (auto* a : flying)
        a->SetUmoneyAnim({});
    EXPECT_EQ(ZomiqCore::get().umoneyInFlight, 20);
    seconds(CoinAnim::kFlightSeconds + 0.1);
    EXPECT_EQ(ZomiqCore::get().umoneyInFlight, 0);
}

} // namespace
