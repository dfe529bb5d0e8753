/*
 * Multiplies the scale up frame by frame, the x axis alone deciding when growth is over.
 */
#include "fx/begin_effect.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "fx/motion_math.h"

void beginEffect::goToMenu()
{
    if (go_to_menu)
        engine::run_guarded("beginEffect.goToMenu", go_to_menu);
}

void beginEffect::start()
{
    if (refuse_non_finite(*this, "start size", startSize, transform().local_scale().x))
        transform().set_local_scale(uniform_scale(startSize));
}

void beginEffect::update()
{
    auto& t = transform();
    refuse_non_finite(*this, "speed", speed);
    // A non-finite size becomes the current x scale, so the test below fails and growth ends this
    // frame.
    refuse_non_finite(*this, "size", size, t.local_scale().x);
    if (t.local_scale().x < size)
        t.set_local_scale(t.local_scale() * (1 + speed * game_frame_time()));
    else
        set_enabled(false);
}
