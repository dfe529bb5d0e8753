#pragma once
// SceneLoader: the storybook's white fade between its own scenes. A scene starts under an opaque
// white overlay that fades away; LoadScene fades it in again and loads the next scene once it is
// opaque. Each step moves the alpha by the fixed time step x Speed, once per frame.
// A LoadScene during the starting fade-out takes over from it; one during a running fade-in is
// ignored; a scene that cannot be loaded is logged and the overlay fades away again.

#include <string>

#include "core/process_wide.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class Object;
}

class SceneLoader : public engine::Component {
public:
    inline static ProcessWideRef<SceneLoader> sceneLoader;

    engine::Ref<engine::Image> image;
    engine::Ref<engine::Object> canvas;
    float Speed = 1;

    void LoadScene(const std::string& sceneName);

    float overlay_alpha() const { return overlayColor.a; }
    bool fading_out() const { return fadingOut; }

protected:
    void awake() override;
    void update() override;

private:
    // One step of the starting fade; hides the overlay once it is nearly clear.
    void FadeOutOverlay();
    engine::Routine FadeAndLoad(std::string sceneName);
    float step() const;
    void apply();

    engine::Color overlayColor = engine::Color::white();
    bool fadingOut = true;
    bool fadingIn = false;
};
