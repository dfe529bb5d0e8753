#pragma once
// Anim slides a panel between its laid-out "in" position and an "out" position DeltaOutPos away,
// easing exponentially towards whichever end it was last sent to. Real time drives it, so a
// pause menu slides while the game's time scale is 0. It never hides the panel at the out end.

#include "engine/core/component.h"
#include "engine/core/math.h"

class Anim : public engine::Component {
public:
    engine::Vec3 DeltaOutPos{};
    // Each enabling starts the slide at the out end (true) or the in end (false)...
    bool BeginAtOut = true;
    // ...and heads for the out end (true) or the in end (false).
    bool EndAtOut = false;
    // Fraction of the remaining distance covered per second of real time.
    float Speed = 5;
    // Real-time seconds after each enabling before the panel starts to move.
    float delay = 0;

    // Both enable the component (running the enabling step first if it was off) and change the
    // heading; the panel eases from wherever it is.
    void ComeIn();
    void GoOut();

protected:
    void on_enable() override;
    void start() override;
    void update() override;

private:
    float blend = 0;       // 0 = out position, 1 = in position
    float targetBlend = 1; // where it is heading
    engine::Vec3 inPosition{};
    engine::Vec3 outPosition{};
    engine::Vec3 currentPosition{};
    // A clock reading: kept in double so that a long-running app does not lose the delay.
    double startTime = 0;
};
