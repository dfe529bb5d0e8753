#pragma once
// Calls from the platform core up into the subsystems built on it. core/ may not include those
// subsystems, so each thing it asks of them is a small interface here; the subsystem that does the
// work registers its implementation at start-up, and core calls through the registry. With nothing
// registered, core falls back to a stand-in of its own (a toast goes to the log, a scene loads
// without the doors), so core runs, and is tested, on its own.

#include <memory>
#include <string>

#include "core/server_link.h"
#include "engine/core/math.h"

namespace engine {
class Object;
}

// Shows a short, already translated text over the current screen (the overlay canvas).
class ToastPresenter {
public:
    virtual ~ToastPresenter() = default;
    virtual void ShowToast(const std::string& text, float seconds) = 0;
};

// Loads a scene behind a transition (the door loader).
class SceneTransition {
public:
    virtual ~SceneTransition() = default;
    virtual void LoadScene(const std::string& sceneName) = 0;
};

// Flies a wallet icon along an arc from `start` to `end` (world points), covering `speed` of
// the way per second (the motion effects' arc flight).
class IconFlight {
public:
    virtual ~IconFlight() = default;
    virtual void FlyArc(engine::Object& icon, engine::Vec3 start, engine::Vec3 end, float speed) = 0;
};

// The registered implementations, owned here. Registering again replaces the last one.
struct UpwardCalls {
    std::unique_ptr<ToastPresenter> toasts;
    std::unique_ptr<SceneTransition> scene_transition;
    std::unique_ptr<IconFlight> icon_flight;
    // The request layer's builders and the sync (server_link.h).
    ServerLink server;

    static UpwardCalls& get();
    // Nothing registered (tests).
    static void reset();
};

// The calls core makes, each through what is registered or its stand-in.
void ShowToastUpward(const std::string& text, float seconds);
void LoadSceneUpward(const std::string& sceneName);
// False when no flight is registered; the caller then ends the flight itself.
bool FlyIconUpward(engine::Object& icon, engine::Vec3 start, engine::Vec3 end, float speed);
