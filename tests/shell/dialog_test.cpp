/*
 * Checks the message dialog: requests wait in a queue, and one panel shows them in the order they
 * came. A click runs the button's callback and then brings up the next dialog directly; the panel
 * starts its closing animation only when the queue is empty. The tests step the clock by hand,
 * because visibility, scale and the shared canvas change during that animation.
 */
#include "engine/audio/audio_source.h"
#include "engine/core/utf.h"
#include "engine/ui/image.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "shell/message_canvas_controller.h"
#include "shell/shell_fixture.h"

namespace {

class DialogTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The wallet bar also keeps the canvas up, so it is switched off for the tests that expect
        // the canvas to go away with the last dialog.
        FromZomiq::get().ShowUserWallet = false;
        Zomiq::init();
        frames(2);
    }
    MessageCanvasController& panel() { return *core().messageAlert->get_component<MessageCanvasController>(); }
    std::string message() { return engine::to_utf8(panel().MessageText->text()); }
    bool button_shown(const engine::Ref<engine::Button>& b) { return b->object().active_self(); }
    // The opening animation scales the panel, so 1 means fully open.
    float panel_scale() { return panel().dialog->transform().local_scale().x; }
};

TEST_F(DialogTest, DialogsComeUpOneAtATimeOldestFirst)
{
    std::vector<std::string> answered;
    for (const char* text : {"first", "second", "third"})
        Zomiq::ShowMessageDialog(text, "ok", [&answered, text] { answered.emplace_back(text); });
    EXPECT_EQ(message(), "first");
    EXPECT_TRUE(Zomiq::IsDialogVisible());
    EXPECT_TRUE(core().dialogSource->is_playing());
    run_for(0.5);
    EXPECT_NEAR(panel_scale(), 1.0f, 1e-4);

    panel().YesButton->click();
    EXPECT_EQ(message(), "second");
    panel().YesButton->click();
    EXPECT_EQ(message(), "third");
    panel().YesButton->click();
    EXPECT_EQ(answered, (std::vector<std::string>{"first", "second", "third"}));
    // The last click only starts the close, so the dialog still counts as visible until the
    // animation is over.
    EXPECT_TRUE(Zomiq::IsDialogVisible());
    EXPECT_TRUE(canvas_shown());

    run_for(0.25);
    EXPECT_FALSE(Zomiq::IsDialogVisible());
    EXPECT_FALSE(core().messageAlert->active_self());
    EXPECT_FALSE(canvas_shown());
}

TEST_F(DialogTest, AnEmptyLabelHidesItsButtonAndItsOldCallback)
{
    int yes = 0;
    Zomiq::ShowMessageDialog("one", "Yes", [&yes] { ++yes; }, "No", {}, "Cancel", {});
    EXPECT_TRUE(button_shown(panel().YesButton));
    EXPECT_TRUE(button_shown(panel().NoButton));
    EXPECT_TRUE(button_shown(panel().CancelButton));
    EXPECT_EQ(engine::to_utf8(panel().NoText->text()), "No");
    Zomiq::ShowMessageDialog("two", "", {}, "", {}, "Later", {});
    // The No button of the first dialog has no callback, but a click on it still moves on to the
    // next one.
    panel().NoButton->click();
    EXPECT_EQ(message(), "two");
    EXPECT_FALSE(button_shown(panel().YesButton));
    EXPECT_FALSE(button_shown(panel().NoButton));
    EXPECT_TRUE(button_shown(panel().CancelButton));
    // A hidden button cannot be tapped, so the first dialog's Yes never runs again.
    panel().YesButton->click();
    EXPECT_EQ(yes, 0);
    EXPECT_FALSE(panel().Icon->object().parent()->active_self());
}

// The callback runs before the queue is checked, so a dialog it asks for is found there and no
// close begins.
TEST_F(DialogTest, ACallbacksOwnDialogComesUpDirectlyAfterIt)
{
    Zomiq::ShowMessageDialog("ask", "ok", [] { Zomiq::ShowMessageDialog("follow-up", "ok"); });
    run_for(0.5);
    panel().YesButton->click();
    EXPECT_EQ(message(), "follow-up");
    run_for(0.5);
    EXPECT_TRUE(Zomiq::IsDialogVisible());
    EXPECT_NEAR(panel_scale(), 1.0f, 1e-4);
}

TEST_F(DialogTest, ARequestWhileThePanelClosesIsShownWhenTheCloseEnds)
{
    Zomiq::ShowMessageDialog("first", "ok");
    run_for(0.5);
    panel().YesButton->click();
    run_for(0.1);
    Zomiq::ShowMessageDialog("late", "ok");
    EXPECT_EQ(message(), "first");
    // 0.1 s and 0.15 s add up to the 0.25 s the close takes; until then the old text stays on the
    // closing panel.
    run_for(0.15);
    EXPECT_EQ(message(), "late");
    EXPECT_TRUE(Zomiq::IsDialogVisible());
    EXPECT_TRUE(canvas_shown());
    run_for(0.5);
    EXPECT_NEAR(panel_scale(), 1.0f, 1e-4);
    EXPECT_TRUE(core().dialogQueue.empty());
}

// The canvas is shared, so closing a dialog may hide it only when the wallet bar does not need it.
TEST_F(DialogTest, ClosingLeavesTheCanvasUpWhileTheWalletBarNeedsIt)
{
    Zomiq::ShowUserWallet();
    Zomiq::ShowMessageDialog("hello", "ok");
    panel().YesButton->click();
    run_for(0.3);
    EXPECT_FALSE(Zomiq::IsDialogVisible());
    EXPECT_TRUE(canvas_shown());
}

TEST_F(DialogTest, TheLeagueBoxKeepsItsTextAndItsCloseRule)
{
    Zomiq::ShowLeagueMessageBox("none today", false);
    EXPECT_TRUE(core().isLeagueBoxShown);
    EXPECT_EQ(core().leagueBoxText, "none today");
    EXPECT_FALSE(core().leagueBoxHideOnClose);
    Zomiq::HideLeagueMessageBox();
    EXPECT_FALSE(core().isLeagueBoxShown);
}

} // namespace
