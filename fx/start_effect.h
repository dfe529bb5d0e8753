#pragma once
// StartEffect brings an element in with a shrink to 0.9 and then hands over to the element's
// PunchEffect, which it enables; a PunchEffect that has not run yet then plays its first punch.
// The main menu bounces its book icons in one after another this way.

#include "engine/core/component.h"

class StartEffect : public engine::Component {
public:
    // Starts the shrink and shows the element at once.
    void Bounce();

private:
    void EnablePunch();
};
