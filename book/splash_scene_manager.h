#pragma once
// SplashSceneManager: the first scene's manager. It starts the platform, hides the wallet bar,
// lets the logo grow to 1.2 while it fades, picks the first language on a device that has not
// yet reached the main menu, and asks for the scene "start". The growth rate always has a
// positive value, so the splash always ends.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

class SplashSceneManager : public engine::Component {
public:
    static constexpr float kDefaultScaleSpeed = 0.25f;

    engine::Ref<engine::Image> logo;
    // Scale units per second on each axis; a value of 0 or less is taken as the default.
    float scaleSpeed = kDefaultScaleSpeed;
    // Alpha lost per second.
    float fadeSpeed = 0.3f;

protected:
    void awake() override;
    void start() override;

private:
    engine::Routine PlayLogo();
};
