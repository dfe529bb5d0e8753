/*
 * Implements the core's three upward interfaces with shell objects and installs them in
 * UpwardCalls. Toasts go to the controller on the overlay canvas, scene changes to the door loader
 * and icon flights to the icon's ArcMove. Each looks up its target at the time of the call, so
 * installing them does not require the canvas to exist yet.
 */
#include "shell/shell_upward.h"

#include <memory>

#include "core/upward.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "fx/arc_move.h"
#include "shell/main_canvas_controller.h"
#include "shell/zomiq_scene_loader.h"

namespace {

class OverlayToasts : public ToastPresenter {
public:
    void ShowToast(const std::string& text, float seconds) override
    {
        const auto& canvas = ZomiqCore::get().mainCanvas;
        auto* controller = canvas ? canvas->get_component<MainCanvasController>() : nullptr;
        if (!controller) {
            engine::log_error("the overlay canvas is missing; no toast: " + text);
            return;
        }
        // The fraction is cut off, so 2.9 seconds becomes 2 and 0.5 becomes 0.
        controller->showToast(text, static_cast<int>(seconds));
    }
};

class DoorScenes : public SceneTransition {
public:
    void LoadScene(const std::string& sceneName) override
    {
        if (auto& loader = ZomiqSceneLoader::sceneLoader) {
            loader->SetFadeOutToLvl(sceneName);
            return;
        }
        // Without the doors the scene still changes, and nothing is left holding the canvas.
        engine::log_warning("the overlay has no scene doors; loading '" + sceneName + "' directly");
        // Normally the door loader clears this flag when its transition ends; with no loader, it
        // has to happen here.
        ZomiqCore::get().isSceneSwitching = false;
        engine::Engine::current().load_scene_async(sceneName);
        Zomiq::DeActivateMainCanvas();
    }
};

// The wallet's fly-in moves the pooled icons along the arcs of the motion effects.
class ArcIconFlight : public IconFlight {
public:
    void FlyArc(engine::Object& icon, engine::Vec3 start, engine::Vec3 end, float speed) override
    {
        // An icon that cannot fly is hidden, so it does not stay lying on the screen.
        if (auto* arc = icon.get_component<ArcMove>())
            arc->MoveArc(start, end, speed, engine::Vec3{});
        else
            icon.set_active(false);
    }
};

} // namespace

void register_shell_upward_calls()
{
    // Calling this again replaces the three objects, and the previous ones are destroyed.
    UpwardCalls& calls = UpwardCalls::get();
    calls.toasts = std::make_unique<OverlayToasts>();
    calls.scene_transition = std::make_unique<DoorScenes>();
    calls.icon_flight = std::make_unique<ArcIconFlight>();
}
