/*
 * Runs one scene change at a time behind the two doors. SetFadeOutToLvl starts the doors closing
 * and the load routine, which holds the new scene back until doors_closed_ is set, then lets it
 * activate and opens the doors. end_transition finishes every path, including a failed load and
 * the loader being disabled midway, and resets the shared flags.
 */
#include "shell/zomiq_scene_loader.h"

#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/owner_bound.h"
#include "engine/tween/property_tweens.h"

ProcessWideRef<ZomiqSceneLoader> ZomiqSceneLoader::sceneLoader;

namespace {

// Half the screen width in whole pixels, as the doors' resting places use it.
int half_screen_pixels() { return static_cast<int>(engine::Engine::current().screen_size().x) / 2; }

} // namespace

void ZQSceneLoaderSlider::CheckSliderScale()
{
    engine::Object* parent = object().parent();
    if (!parent)
        return;
    engine::RectTransform& t = transform();
    const engine::Vec2 size = parent->transform().size();
    t.set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t.set_size_delta(size);
    const int screen_width = static_cast<int>(engine::Engine::current().screen_size().x);
    engine::Vec3 p = t.position();
    // Multiplying before the integer division still gives matching halves: a width of 541 yields
    // 270 and -270, the same 270 that half_screen returns.
    p.x = parent->transform().position().x + static_cast<float>((dir * screen_width) / 2);
    t.set_position(p);
}

bool ZomiqSceneLoader::IsSwitchingScene() { return sceneLoader && sceneLoader->switching_; }

void ZomiqSceneLoader::awake()
{
    // A second loader destroys its own object and leaves the first one registered.
    if (sceneLoader && sceneLoader.get() != this) {
        engine::Engine::current().destroy(object());
        return;
    }
    sceneLoader = this;
    engine::Engine::current().dont_destroy_on_load(object());
}

void ZomiqSceneLoader::on_disable()
{
    if (!switching_)
        return;
    // A load still held back would never finish once the routine that releases it has stopped.
    if (loadOperation)
        loadOperation->set_allow_scene_activation(true);
    // The doors' moves end here, so none completes into a later transition.
    for (auto& door : sliders) {
        if (!door)
            continue;
        engine::kill_tweens(door->object());
        door->CheckSliderScale();
    }
    end_transition();
}

float ZomiqSceneLoader::half_screen() const { return static_cast<float>(half_screen_pixels()); }

void ZomiqSceneLoader::SetFadeOutToLvl(const std::string& sceneName)
{
    if (switching_)
        return;
    scene_to_load_ = sceneName;
    close_doors();
    switching_ = true;
    start_routine(load_routine());
}

void ZomiqSceneLoader::close_doors()
{
    for (auto& door : sliders)
        if (door)
            door->CheckSliderScale();
    if (sliders.size() < 2 || !sliders[0] || !sliders[1]) {
        engine::log_error("the scene doors are missing; the scene changes without them");
        // Counts as closed at once, so load_routine does not wait for a tween that never starts.
        doors_closed_ = true;
        return;
    }
    const float duration = ZomiqCore::get().startSceneTranslateDuration;
    const float x = transform().position().x;
    engine::tween_position_x(sliders[0]->transform(), x - half_screen(), duration).set_snapping(engine::Snapping::On);
    // Both tweens have the same duration, so the second door alone reports that they are closed.
    engine::tween_position_x(sliders[1]->transform(), x + half_screen(), duration)
        .set_snapping(engine::Snapping::On)
        .on_complete(engine::bound_to(*this, [this] { doors_closed_ = true; }));
}

void ZomiqSceneLoader::open_doors()
{
    if (sliders.size() < 2 || !sliders[0] || !sliders[1]) {
        end_transition();
        return;
    }
    const float duration = ZomiqCore::get().finishSceneTranslateDuration;
    const float x = transform().position().x;
    engine::tween_position_x(sliders[0]->transform(), x + half_screen(), duration).set_snapping(engine::Snapping::On);
    engine::tween_position_x(sliders[1]->transform(), x - half_screen(), duration)
        .set_snapping(engine::Snapping::On)
        .on_complete(engine::bound_to(*this, &ZomiqSceneLoader::end_transition));
}

void ZomiqSceneLoader::end_transition()
{
    // Cleared before the canvas is released: if that disables this component, on_disable finds no
    // transition and returns instead of ending it twice.
    switching_ = false;
    doors_closed_ = false;
    loadOperation.reset();
    ZomiqCore::get().isSceneSwitching = false;
    Zomiq::DeActivateMainCanvas();
}

engine::Routine ZomiqSceneLoader::load_routine()
{
    loadOperation = engine::Engine::current().load_scene_async(scene_to_load_);
    loadOperation->set_allow_scene_activation(false);
    // Activation is not allowed before this wait ends, so the old scene is not swapped out in
    // view.
    while (!doors_closed_)
        co_await engine::NextFrame{};
    while (true) {
        if (loadOperation->is_done()) {
            // A failed load still opens the doors and clears the flags, so navigation goes on.
            if (loadOperation->failed())
                engine::log_error("the scene '" + scene_to_load_ + "' could not be loaded");
            open_doors();
            co_return;
        }
        // A held load stops short of done, so the release is tied to progress; is_done is then
        // seen on a later pass.
        if (loadOperation->progress() >= 0.9f)
            loadOperation->set_allow_scene_activation(true);
        co_await engine::NextFrame{};
    }
}
