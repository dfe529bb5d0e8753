#pragma once
// BtnEffect gives a button a quick pulse: on StartEffect the scale swells from 1 to 1.35 at
// `size` per second of game time, then settles back at 1 per second. Idle until asked.

#include "engine/core/component.h"

class BtnEffect : public engine::Component {
public:
    // True while the pulse swells.
    bool canScaleUp = false;
    // Swelling rate, scale units per second.
    float size = 2;

    // Starts a pulse from scale 1; restarts one already under way.
    void StartEffect();

protected:
    void update() override;

private:
    float pulseScale = 0;
    float elapsed = 0;
    bool shrinking = false;
};
