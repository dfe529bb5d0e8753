#pragma once
// ShakeScaleEffect shakes an element's scale on a schedule: 0.5 s after the element first runs
// and then every repeatRate seconds of game time, or at an interval drawn once between minRand
// and maxRand when randomRepeatRate is set, so that neighbours do not shake in step.

#include "fx/shaking_component.h"

class ShakeScaleEffect : public ShakingComponent {
public:
    bool randomRepeatRate = false;
    float minRand = 0;
    float maxRand = 0;

    void Shake() override;

protected:
    void start() override;
};
