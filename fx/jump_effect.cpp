/*
 * Pointer presses and outside calls share one private jump, which reads the target's position at
 * that moment.
 */
#include "fx/jump_effect.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/tween/motion_tweens.h"

void JumpEffect::Jump(engine::Object* new_target)
{
    target = new_target;
    // Leaves update() listening, so later presses jump to this target too.
    set_enabled(true);
    jump();
}

void JumpEffect::update()
{
    if (engine::input().get_pointer_down())
        jump();
}

void JumpEffect::jump()
{
    if (!target)
        return;
    engine::jump_to(transform(), target->transform().position(), jumpPower, numberOfJumps, duration, engine::Snapping::On);
}
