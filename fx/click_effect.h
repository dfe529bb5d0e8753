#pragma once
// ClickEffect is a ripple: the picture on its object grows at `size` per second of game time and
// loses 0.1 of its opacity every frame, and the object destroys itself after `decay` seconds.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

class ClickEffect : public engine::Component {
public:
    // Game-time seconds until the object destroys itself.
    float decay = 1;
    // Growth rate, scale units per second.
    float size = 2;

protected:
    void start() override;
    void update() override;

private:
    engine::Ref<engine::Image> image;
    float elapsed = 0;
};
