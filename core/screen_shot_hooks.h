#pragma once
// What the facade asks of the screenshot component, which lives above the core (extras/). The
// component derives from this interface and sits on the platform's host object, so the facade
// reaches it without including anything above itself.
//
// A camera is the engine's: the canvases it draws, at the capture's size. It is held weakly, so a
// camera its owner has let go (with its scene, say) counts as none.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
}

using ScreenShotCamera = std::weak_ptr<engine::Camera>;

class ScreenShotComponent : public engine::Component {
public:
    // Keeps the camera and starts the delayed capture.
    virtual void TakeScreenShot(ScreenShotCamera camera) = 0;
    // Starts the save of the latest capture; the text is not used.
    virtual void ShareScreenShot(const std::string& text) = 0;
    virtual void SetResolution(int width, int height) = 0;
    virtual engine::Vec2 GetResolution() const = 0;
};
