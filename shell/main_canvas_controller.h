#pragma once
// The overlay canvas that survives every scene: it hosts the message dialog, the wallet bar, the
// log panel and its button, toasts and the two scene doors. When it is made it registers them in
// ZomiqCore and colours and turns the doors; the facade shows and hides its parts through it.

#include <string>

#include "core/overlay_hooks.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
class Image;
class Text;
} // namespace engine

class MainCanvasController : public OverlayCanvas {
public:
    engine::Ref<engine::Object> MessageAlert;
    engine::Ref<engine::Object> UserWallet;
    engine::Ref<engine::Object> LogPanel;
    engine::Ref<engine::Object> LogButton;
    engine::Ref<engine::Image> RightPanel;
    engine::Ref<engine::Image> LeftPanel;
    engine::Ref<engine::Object> ToastTextGroup; // its image is the toast's background
    engine::Ref<engine::Text> ToastText;

    void ShowMessageDialog(bool show) override;
    void ShowUserWallet(bool show) override;
    // Translates and shows a text for `seconds` of real time, then releases the canvas.
    void showToast(const std::string& text, int seconds);
    // The overlay's shop button: opens the shop and remembers where its Back returns.
    void openShop();

protected:
    void awake() override;
    void start() override;
    void on_disable() override;

private:
    engine::Routine toastRoutine(std::string text, int seconds);
    engine::Routine fadeToastRoutine(engine::Image& image, engine::Text& label, bool fadeIn, float duration);

    int toasts_running_ = 0; // the toasts of this canvas counted in PlatformState::toastsRunning
};
