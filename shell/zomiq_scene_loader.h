#pragma once
// The sliding-door transition of the platform's scene changes: two doors close over the screen,
// the next scene loads meanwhile and becomes active only once they are closed (its load held at
// 90 %), then the doors open again and the overlay canvas is released. One instance, on the
// overlay canvas, survives every scene load.

#include <memory>
#include <string>
#include <vector>

#include "core/process_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneLoad;
}

// One door: sized like its parent and parked beside it, on the side `dir` names.
class ZQSceneLoaderSlider : public engine::Component {
public:
    int dir = 1; // +1 rests right of its parent, -1 left

    void CheckSliderScale();

protected:
    void awake() override { CheckSliderScale(); }
};

class ZomiqSceneLoader : public engine::Component {
public:
    // The single instance, the one the platform's navigation uses.
    static ProcessWideRef<ZomiqSceneLoader> sceneLoader;
    // A transition runs, from its start until its doors are open again.
    static bool IsSwitchingScene();

    // Door 0 and door 1 are the ones moved.
    std::vector<engine::Ref<ZQSceneLoaderSlider>> sliders;

    // Starts a transition to the named scene; ignored while one runs.
    void SetFadeOutToLvl(const std::string& sceneName);

    bool doorsClosed() const { return doors_closed_; }
    const std::string& sceneToLoad() const { return scene_to_load_; }

protected:
    void awake() override;
    // Hidden mid-transition, the loader lets the load finish on its own and ends the transition,
    // so the flags never stay set for good.
    void on_disable() override;

private:
    void close_doors();
    void open_doors();
    void end_transition();
    engine::Routine load_routine();
    float half_screen() const;

    bool switching_ = false;
    bool doors_closed_ = false;
    std::string scene_to_load_;
    std::shared_ptr<engine::SceneLoad> loadOperation;
};
