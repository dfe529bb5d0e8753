/*
 * Places the bar from the time elapsed in a repeating cycle of sweep and rest, using unscaled time
 * so that the game's time scale does not affect it.
 */
#include "book/shine_effect.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"

void ShineEffect::on_enable()
{
    elapsed = 0;
    if (bar)
        bar->set_active(true);
}

void ShineEffect::on_disable()
{
    if (bar)
        bar->set_active(false);
}

void ShineEffect::update()
{
    if (!bar)
        return;
    elapsed += static_cast<float>(engine::frame_clock().unscaled_delta_time());
    const float cycle = sweepSeconds + restSeconds;
    // Keeps the remainder after a long frame: with a cycle of 3 seconds, 7 becomes 1. The cycle
    // must be longer than 0 for the loop to end.
    while (elapsed > cycle)
        elapsed -= cycle;
    const float width = transform().rect().width;
    const float t = elapsed < sweepSeconds ? elapsed / sweepSeconds : 1.0f;
    // The bar runs from one width left to one width right, and rests there with t at 1.
    bar->transform().set_anchored_position({-width + t * 2 * width, 0});
}
