/*
 * Moves the overlay's alpha from two places: update lowers it while fadingOut is set, and the
 * FadeAndLoad routine raises it after LoadScene has cleared that flag, so the two do not pull
 * against each other.
 */
#include "book/scene_loader.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

void SceneLoader::awake()
{
    engine::Engine::current().clock().set_time_scale(1);
    overlayColor = engine::Color::white();
    apply();
    fadingOut = true;
    sceneLoader = this;
}

float SceneLoader::step() const
{
    return static_cast<float>(engine::frame_clock().fixed_delta_time()) * Speed;
}

void SceneLoader::apply()
{
    if (image)
        image->set_color(overlayColor);
}

void SceneLoader::update() { FadeOutOverlay(); }

void SceneLoader::FadeOutOverlay()
{
    if (!fadingOut)
        return;
    overlayColor.a -= step();
    apply();
    // The last tenth is dropped, not faded: at 0.05 a step the overlay goes from 1 to hidden in
    // about 18 frames.
    if (overlayColor.a <= 0.1f) {
        if (canvas)
            canvas->set_active(false);
        overlayColor.a = 0;
        fadingOut = false;
    }
}

void SceneLoader::LoadScene(const std::string& sceneName)
{
    if (fadingIn)
        return;
    fadingOut = false;
    if (canvas)
        canvas->set_active(true);
    start_routine(FadeAndLoad(sceneName));
}

// The name is taken by value because the routine outlives the call that started it.
engine::Routine SceneLoader::FadeAndLoad(std::string sceneName)
{
    fadingIn = true;
    while (true) {
        overlayColor.a += step();
        apply();
        if (overlayColor.a > 0.99f)
            break;
        co_await engine::EndOfFrame{};
    }
    auto load = engine::Engine::current().load_scene_async(sceneName);
    // After a successful request fadingIn stays set, so further LoadScene calls are ignored.
    if (load->failed()) {
        engine::log_error("scene \"" + sceneName + "\" cannot be loaded");
        fadingIn = false;
        fadingOut = true;
    }
}
