#pragma once
// JumpEffect hops an element to a target's world position, rising jumpPower in numberOfJumps
// hops over duration seconds, each time the primary pointer goes down anywhere on the screen.
// A jump under way is not stopped: a quick second touch adds a second jump on top of it.

#include "engine/core/component.h"
#include "engine/core/ref.h"

class JumpEffect : public engine::Component {
public:
    // Where the element jumps to; none does nothing.
    engine::Ref<engine::Object> target;
    float jumpPower = 0;
    float duration = 0;
    int numberOfJumps = 0;

    // Sets the target, enables the component and jumps once.
    void Jump(engine::Object* new_target);

protected:
    void update() override;

private:
    void jump();
};
