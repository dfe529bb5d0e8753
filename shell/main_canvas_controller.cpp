/*
 * Keeps one overlay canvas alive across scene loads and hands its parts to ZomiqCore. The dialog
 * and wallet flags live in the core, so start() can apply a choice recorded before it ran. Each
 * toast is a coroutine that fades in, holds and fades out; it is counted both here and in
 * PlatformState, and on_disable() settles the two counts when toasts are cut short.
 */
#include "shell/main_canvas_controller.h"

#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

void MainCanvasController::awake()
{
    engine::Engine::current().dont_destroy_on_load(object());
    ZomiqCore& core = ZomiqCore::get();
    core.messageAlert = MessageAlert;
    core.walletBar = UserWallet;
    core.logPanel = LogPanel;
    core.logButton = LogButton;
    for (const auto& door : {RightPanel, LeftPanel})
        if (door)
            door->set_color(core.SceneLoaderBackGroundColor);
    // Either half turn swaps the door's left and right; the one about z swaps top and bottom as
    // well, the one about y does not.
    if (LeftPanel) {
        engine::RectTransform& left = LeftPanel->transform();
        if (core.FlipSceneLoaderImage)
            left.set_rotation(engine::Quat::from_euler({0, 180, 0}) * left.rotation());
        else
            left.rotate({0, 0, 180});
        left.set_pivot({0, 0.5f});
    }
}

void MainCanvasController::start()
{
    const ZomiqCore& core = ZomiqCore::get();
    ShowMessageDialog(core.isDialogShown);
    ShowUserWallet(core.isWalletShown);
}

// A toast cut short never reaches its own decrements, so its share comes off here: with 2 toasts
// on this canvas and 3 in all, PlatformState keeps 1.
void MainCanvasController::on_disable()
{
    // Hiding the canvas ends its toasts where they stand; they no longer hold it.
    PlatformState::get().toastsRunning -= toasts_running_;
    toasts_running_ = 0;
    if (ToastTextGroup)
        ToastTextGroup->set_active(false);
}

void MainCanvasController::ShowMessageDialog(bool show)
{
    ZomiqCore::get().isDialogShown = show;
    if (MessageAlert)
        MessageAlert->set_active(show);
}

void MainCanvasController::ShowUserWallet(bool show)
{
    ZomiqCore::get().isWalletShown = show;
    if (UserWallet)
        UserWallet->set_active(show);
}

void MainCanvasController::showToast(const std::string& text, int seconds)
{
    // toastRoutine() dereferences all three without checking, so a toast with a part missing is
    // dropped here.
    if (!ToastTextGroup || !ToastText || !ToastTextGroup->get_component<engine::Image>())
        return;
    start_routine(toastRoutine(text, seconds));
}

void MainCanvasController::openShop()
{
    const std::string& active = engine::Engine::current().active_scene_name();
    // Without this return the shop would be stored as its own return scene.
    if (active == "ZomiqShop")
        return;
    ZomiqCore::get().shopReturnScene = active;
    Zomiq::LoadScene("ZomiqShop");
}

// The text is taken by value because the coroutine runs on after the caller's string may be gone.
engine::Routine MainCanvasController::toastRoutine(std::string text, int seconds)
{
    ++toasts_running_;
    ++PlatformState::get().toastsRunning;
    engine::Text& label = *ToastText;
    engine::Image& background = *ToastTextGroup->get_component<engine::Image>();
    const engine::Color label_colour = label.color();
    const engine::Color background_colour = background.color();
    label.set_enabled(true);
    ToastTextGroup->set_active(true);
    background.set_enabled(true);
    // A language key is translated (which shapes it once); a finished text is shown as given, so
    // a shaped text is never shaped a second time.
    const bool is_key = Zomiq::GetFromLangFile(text, true) != text;
    Zomiq::FixFarsi("", 0, &label); // only sets the label's font for the language's script
    label.set_text_utf8((is_key ? Zomiq::translate(text, 0) : text) + "\n");
    co_await fadeToastRoutine(background, label, true, 0.5f);
    double held = 0;
    // Unscaled time keeps the hold independent of the game's time scale; zero or negative seconds
    // skip it, leaving just the two fades.
    while (held < static_cast<double>(seconds)) {
        held += engine::frame_clock().unscaled_delta_time();
        co_await engine::NextFrame{};
    }
    co_await fadeToastRoutine(background, label, false, 0.5f);
    label.set_enabled(false);
    background.set_enabled(false);
    ToastTextGroup->set_active(false);
    label.set_color(label_colour);
    background.set_color(background_colour);
    // Both counts drop before the canvas is asked to deactivate, so this toast no longer counts as
    // running then.
    --toasts_running_;
    --PlatformState::get().toastsRunning;
    Zomiq::DeActivateMainCanvas();
}

engine::Routine MainCanvasController::fadeToastRoutine(engine::Image& image, engine::Text& label, bool fadeIn,
                                                       float duration)
{
    const float from = fadeIn ? 0.0f : 1.0f;
    const float to = fadeIn ? 1.0f : 0.0f;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += static_cast<float>(engine::frame_clock().delta_time());
        // The clamp makes the last step land exactly on the end value. Fading out over 0.5 s,
        // 0.125 s gives t = 0.25, a label alpha of 0.75 and a background alpha of 0.375.
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        const float alpha = from + (to - from) * t;
        label.set_color({0, 0, 0, alpha});
        image.set_color({1, 1, 1, alpha / 2});
        co_await engine::NextFrame{};
    }
}
