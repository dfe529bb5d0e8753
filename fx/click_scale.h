#pragma once
// ClickScale springs an element: each enabling collapses it almost to nothing, lets it bounce
// back past full size and settle at 1, then disables itself. The spring steps once per frame,
// so the motion depends on the frame rate (at 60 fps: overshoot to about 1.9, settled in 1.4 s);
// it holds still while the game's time is paused.

#include "engine/core/component.h"

class ClickScale : public engine::Component {
public:
    // Spring pull, scale units per second per second.
    float speed = 4;

protected:
    void on_enable() override;
    void update() override;

private:
    float velocity = 0; // scale units per frame
    float targetScale = 1;
    float currentScale = 0;
};
