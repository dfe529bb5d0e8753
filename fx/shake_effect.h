#pragma once
// ShakeEffect shakes an element's position and rotation together, once per Shake() (the book
// player calls it on its next-page button) and, with canSHakeForever, on a schedule that starts
// 0.5 s after the element first runs and repeats every repeatRate seconds of game time, held
// while the component is disabled. The position shakes in the parent's space, snapped to whole
// units; shakePower is units for it and degrees for the rotation.

#include "fx/shaking_component.h"

class ShakeEffect : public ShakingComponent {
public:
    bool canSHakeForever = true;

    void Shake() override;

protected:
    void start() override;
};
