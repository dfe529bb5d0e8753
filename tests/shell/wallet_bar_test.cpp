/*
 * Checks the user wallet bar: the items it shows, the amounts in them, where it anchors, and the
 * positions it records for icons that fly to it. Amounts are written to SafeVar and read back as
 * text from the StatusController on core().walletBar, so the platform has to be started before
 * bar() is called.
 */
#include "engine/core/utf.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "shell/shell_fixture.h"
#include "shell/status_controller.h"

namespace {

class WalletBarTest : public ShellTest {
protected:
    StatusController& bar() { return *core().walletBar->get_component<StatusController>(); }
    std::string amount(const engine::Ref<engine::Text>& t) { return engine::to_utf8(t->text()); }
};

TEST_F(WalletBarTest, TheDefaultBarSitsBottomLeftWithCoinsGemsAndTickets)
{
    // The coin amount is the sum of two stored values, 12 + 30 = 42. Gems are cut to a whole
    // number, not rounded, so 7.9 shows as 7, and a negative ticket count is shown as it is.
    SafeVar::SetString("ZQCoin!", "12");
    SafeVar::SetString("ZQCoin_inc", "30");
    SafeVar::SetString("SAVEDZQDataGem", "7.9");
    SafeVar::SetString("ZQTicket!", "-2");
    Zomiq::init();
    frames(2);
    EXPECT_TRUE(core().walletBar->active_self());
    EXPECT_TRUE(bar().CoinsGroup->active_self());
    EXPECT_TRUE(bar().GemsGroup->active_self());
    EXPECT_FALSE(bar().UmoneyGroup->active_self());
    EXPECT_TRUE(bar().TicketGroup->active_self());
    EXPECT_EQ(amount(bar().CoinsAmount), "42");
    EXPECT_EQ(amount(bar().GemsAmount), "7");
    EXPECT_EQ(amount(bar().TicketAmount), "-2");
    const auto& t = bar().transform();
    EXPECT_EQ(t.anchor_min(), (engine::Vec2{0, 0}));
    EXPECT_EQ(t.pivot(), (engine::Vec2{0, 0}));
    const auto* row = core().walletBar->get_component<engine::HorizontalLayoutGroup>();
    EXPECT_EQ(row->spacing, 5);
    EXPECT_EQ(row->padding.left, 5);
    EXPECT_EQ(row->padding.bottom, 5);
    EXPECT_EQ(core().walletItemsRow, core().walletBar);
}

TEST_F(WalletBarTest, AHiddenBarKeepsItsAmounts)
{
    Zomiq::init();
    frames(2);
    Zomiq::HideUserWallet();
    SafeVar::SetString("ZQCoin!", "5");
    // Neither call repaints a hidden bar, so the text stays "0" although 5 is stored. Showing the
    // bar reads the amounts again.
    bar().ShowStatus();
    Zomiq::UpdateUserWallet();
    EXPECT_EQ(amount(bar().CoinsAmount), "0");
    Zomiq::ShowUserWallet();
    EXPECT_EQ(amount(bar().CoinsAmount), "5");
    EXPECT_TRUE(canvas_shown());
}

TEST_F(WalletBarTest, TheBarAnchorsToEachAlignment)
{
    Zomiq::init();
    frames(2);
    struct Case {
        int alignment;
        engine::Vec2 point;
    };
    // Points run from {0, 0} at the bottom left to {1, 1} at the top right. Values 8 and 9 share
    // the middle of the left edge.
    const Case cases[] = {{0, {1, 1}}, {1, {0.5f, 1}}, {2, {0, 1}}, {3, {1, 0}}, {4, {0.5f, 0}},
                          {5, {0, 0}}, {6, {0.5f, 0.5f}}, {7, {1, 0.5f}}, {8, {0, 0.5f}}, {9, {0, 0.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        core().StatusAlignment = static_cast<StatusAlignmentKind>(c.alignment);
        bar().SetUiPosition();
        // Anchor and pivot get the same point, so the bar's own corner or edge meets the matching
        // one of its parent and the bar extends inwards.
        EXPECT_EQ(bar().transform().anchor_max(), c.point);
        EXPECT_EQ(bar().transform().pivot(), c.point);
    }
}

TEST_F(WalletBarTest, ItemsScaleAndPositionsAreCapturedAfterASecond)
{
    FromZomiq::get().StatusScale = 1.5f;
    Zomiq::init();
    frames(2);
    auto* holder = bar().CoinsGroup->get_component<UserWalletDataHolder>();
    EXPECT_EQ(holder->text->font_size(), 39);
    // After two frames the items are already scaled but nothing is captured yet. Code that reads
    // these sizes or positions has to wait about a second after the bar appears.
    EXPECT_EQ(core().walletIconSize, (engine::Vec2{0, 0}));
    run_for(1.0);
    EXPECT_EQ(core().walletIconSize, (engine::Vec2{72, 72}));
    EXPECT_EQ(core().coinWalletPosition, bar().CoinsGroup->transform().position());
    EXPECT_EQ(core().ticketWalletPosition, bar().TicketGroup->transform().position());
}

} // namespace
