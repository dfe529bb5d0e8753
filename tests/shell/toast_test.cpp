/*
 * Drives toasts on a started platform and follows the text's alpha, the toast group and the canvas
 * as time runs. Zomiq::Toast is the usual way in, and one test calls the canvas controller
 * directly. Some tests add a second user of the canvas, a dialog or the wallet bar, to see what
 * stays up when one of the two ends.
 */
#include "engine/core/utf.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shell/main_canvas_controller.h"
#include "shell/shell_fixture.h"
#include "text/arabic_shaper.h"

namespace {

class ToastTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // With the bar off, nothing but the toast holds the canvas. A shown bar would keep it up,
        // and the checks that it hides afterwards would fail.
        FromZomiq::get().ShowUserWallet = false;
        Zomiq::init();
        frames(2);
    }
    MainCanvasController& canvas() { return *core().mainCanvas->get_component<MainCanvasController>(); }
    bool toast_shown() { return canvas().ToastTextGroup->active_self(); }
    float text_alpha() { return canvas().ToastText->color().a; }
};

// The second argument is not used: a toast fades in for 0.5 s, holds 2 s and fades out for 0.5 s.
TEST_F(ToastTest, AToastHoldsTwoSecondsWhateverItIsAsked)
{
    for (float asked : {0.0f, 2.0f, 5.0f}) {
        SCOPED_TRACE(asked);
        Zomiq::Toast("hello", asked);
        EXPECT_TRUE(toast_shown());
        run_for(0.5);
        EXPECT_NEAR(text_alpha(), 1.0f, 1e-4);
        run_for(2.0);
        EXPECT_NEAR(text_alpha(), 1.0f, 1e-4);
        EXPECT_TRUE(canvas_shown());
        // The steps add up to 0.5 + 2.0 + 0.55 = 3.05 s, just past the toast's 3.0 s, so the next
        // pass starts with no toast left.
        run_for(0.55);
        EXPECT_FALSE(toast_shown());
        EXPECT_FALSE(canvas_shown());
    }
}

TEST_F(ToastTest, ACanvasToastOfZeroSecondsFadesInAndStraightOut)
{
    Zomiq::ActivateMainCanvas();
    // Unlike Zomiq::Toast, the controller does use its seconds: 0.5 + 0 + 0.5 makes 1.0 s, and the
    // last checks come at 1.02 s.
    canvas().showToast("hello", 0);
    run_for(0.5);
    EXPECT_TRUE(toast_shown());
    run_for(0.52);
    EXPECT_FALSE(toast_shown());
    EXPECT_FALSE(canvas_shown());
}

TEST_F(ToastTest, TheHoldCountsRealTimeWhileTheFadesStandStillAtTimeScaleZero)
{
    Zomiq::Toast("hello", 2);
    run_for(0.5);
    // Stopped only after the fade-in is complete, since a fade does not advance at scale zero.
    eng().clock().set_time_scale(0);
    run_for(2.1);
    // The hold is over; the fade-out runs on game time and does not move.
    EXPECT_TRUE(toast_shown());
    EXPECT_NEAR(text_alpha(), 1.0f, 1e-4);
    eng().clock().set_time_scale(1);
    run_for(0.6);
    EXPECT_FALSE(toast_shown());
}

TEST_F(ToastTest, AReleaseDuringAToastDoesNotHideItHalfFaded)
{
    Zomiq::ShowUserWallet();
    Zomiq::Toast("hello", 2);
    run_for(1.0);
    // The bar lets go 1.0 s in, during the hold. The running toast keeps the canvas up until it
    // ends at 3.0 s, and its count is then back at zero.
    Zomiq::HideUserWallet();
    EXPECT_TRUE(canvas_shown());
    EXPECT_TRUE(toast_shown());
    run_for(2.1);
    EXPECT_FALSE(toast_shown());
    EXPECT_FALSE(canvas_shown());
    EXPECT_EQ(PlatformState::get().toastsRunning, 0);
}

TEST_F(ToastTest, AToastOverADialogEndsWithTheDialogStillUp)
{
    Zomiq::ShowMessageDialog("question", "ok");
    Zomiq::Toast("hello", 2);
    run_for(3.1);
    EXPECT_FALSE(toast_shown());
    EXPECT_TRUE(canvas_shown());
    EXPECT_TRUE(Zomiq::IsDialogVisible());
}

TEST_F(ToastTest, TheToastRestoresItsColoursWhenItEnds)
{
    // Read before the toast, because fading changes the alpha. A faded value left behind would
    // carry over into the next toast.
    const engine::Color text = canvas().ToastText->color();
    const engine::Color background = canvas().ToastTextGroup->get_component<engine::Image>()->color();
    Zomiq::Toast("hello", 2);
    run_for(3.1);
    EXPECT_EQ(canvas().ToastText->color(), text);
    EXPECT_EQ(canvas().ToastTextGroup->get_component<engine::Image>()->color(), background);
}

// A key is translated, which shapes it once; a text a caller already translated is shown as
// given, so it is never shaped twice.
TEST_F(ToastTest, APersianToastIsShapedOnce)
{
    Zomiq::SetLang(1);
    const std::string sent = Zomiq::translate("MessageSent");
    for (const std::string& asked : {std::string("MessageSent"), sent}) {
        SCOPED_TRACE(asked);
        Zomiq::Toast(asked, 2);
        // The toast adds one line break to the text it shows.
        EXPECT_EQ(engine::to_utf8(canvas().ToastText->text()), sent + "\n");
        run_for(3.1);
    }
    // Pins sent to a single shaping of the raw language entry. The loop alone would also pass if
    // translate had shaped it twice.
    EXPECT_EQ(sent, ArabicShaper::ShapeText(Zomiq::GetFromLangFile("MessageSent", true)));
}

} // namespace
