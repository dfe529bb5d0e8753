/*
 * Runs a press as two phases held in stat, one step per frame. Shrinking hands over to growing
 * once the scale's length is small enough, and growing ends by running the action and disabling
 * the component. Both steps move by fractions of the rest scale taken in start(), so the element
 * keeps its proportions.
 */
#include "fx/press_effect.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "fx/button_effect.h"

void PressEffect::press()
{
    stat = 1;
    // The wobble writes the scale every frame and would overwrite the press.
    if (auto* wobble = get_component<buttonEffect>())
        wobble->set_enabled(false);
    set_enabled(true);
}

void PressEffect::start()
{
    restScale = transform().local_scale();
    restSize = restScale.length();
    currentSize = restSize;
}

void PressEffect::update()
{
    if (stat == 1)
        ShrinkStep();
    else if (stat == 2)
        ReleaseStep();
}

void PressEffect::ShrinkStep()
{
    const float dt = static_cast<float>(engine::frame_clock().unscaled_delta_time());
    // Lengths are compared: a rest scale of (1, 1, 1) measures about 1.73, so at 0.8 shrinking
    // stops near 1.39.
    if (currentSize > restSize * changeSize) {
        transform().set_local_scale(transform().local_scale() - restScale * (goSp * dt));
        currentSize = transform().local_scale().length();
    } else {
        stat = 2;
    }
}

void PressEffect::ReleaseStep()
{
    const float dt = static_cast<float>(engine::frame_clock().unscaled_delta_time());
    if (currentSize < restSize) {
        transform().set_local_scale(transform().local_scale() + restScale * (backSp * dt));
        currentSize = transform().local_scale().length();
        return;
    }
    act();
    set_enabled(false);
}

void PressEffect::act()
{
    switch (effect) {
    case PressAction::load:
        engine::Engine::current().clock().set_time_scale(1);
        if (load_scene)
            load_scene(sceneName);
        break;
    case PressAction::active:
        for (const objs& entry : obj1)
            if (entry.obj)
                entry.obj->set_active(entry.on);
        if (lockp && check_lock)
            check_lock(*lockp);
        break;
    default:
        // The last growing step can pass the rest scale; this puts it back exactly.
        transform().set_local_scale(restScale);
        break;
    }
}
