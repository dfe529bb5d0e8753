#pragma once
// beginEffect grows an element in: from startSize on its first frame, multiplying its scale by
// 1 + speed x dt each frame of game time until it reaches size (the last step overshoots a
// little), then it disables itself. goToMenu is offered for a back-to-menu button.

#include <functional>

#include "engine/core/component.h"

class beginEffect : public engine::Component {
public:
    // Growth rate, fraction per second.
    float speed = 1;
    float startSize = 0.5f;
    // Growing stops once the scale reaches this.
    float size = 1;
    // What goToMenu does: the screen that owns the element sets it to its way back to the
    // menu. Empty does nothing.
    std::function<void()> go_to_menu;

    void goToMenu();

protected:
    void start() override;
    void update() override;
};
