/*
 * Routes core's calls through one process-wide registry, looked up on every call, so an
 * implementation registered later serves the next call.
 */
#include "core/upward.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

UpwardCalls& UpwardCalls::get()
{
    static UpwardCalls calls;
    return calls;
}

// Destroys the registered implementations but keeps the registry object itself, so references from
// get() stay valid.
void UpwardCalls::reset() { get() = UpwardCalls{}; }

void ShowToastUpward(const std::string& text, float seconds)
{
    if (auto& toasts = UpwardCalls::get().toasts) {
        toasts->ShowToast(text, seconds);
        return;
    }
    engine::log_info("toast: " + text);
}

void LoadSceneUpward(const std::string& sceneName)
{
    if (auto& transition = UpwardCalls::get().scene_transition) {
        transition->LoadScene(sceneName);
        return;
    }
    engine::Engine::current().load_scene_async(sceneName);
}

bool FlyIconUpward(engine::Object& icon, engine::Vec3 start, engine::Vec3 end, float speed)
{
    auto& flight = UpwardCalls::get().icon_flight;
    if (!flight)
        return false;
    flight->FlyArc(icon, start, end, speed);
    return true;
}
