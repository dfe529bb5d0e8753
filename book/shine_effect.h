#pragma once
// ShineEffect: a soft highlight that sweeps across its picture every couple of seconds while
// the component is enabled. The highlight is a child bar; the picture's mask keeps it inside.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

class ShineEffect : public engine::Component {
public:
    engine::Ref<engine::Object> bar;
    // Seconds of one sweep, and of the rest between sweeps.
    float sweepSeconds = 0.8f;
    float restSeconds = 2.2f;

protected:
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    float elapsed = 0;
};
