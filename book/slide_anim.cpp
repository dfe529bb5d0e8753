/*
 * comeIn and getOut only set the direction, the target and the starting values; update then waits
 * out the delay and has InitSlide move alpha and position one step per frame.
 */
#include "book/slide_anim.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/image.h"

void SlideAnim::start() { slideRect = &transform(); }

void SlideAnim::update()
{
    const float dt = static_cast<float>(engine::frame_clock().delta_time());
    // The frame that uses up the delay goes straight on to the first step.
    if (delayTime > 0) {
        delayTime -= dt;
        if (delayTime > 0)
            return;
    }
    InitSlide();
}

void SlideAnim::InitSlide()
{
    const float dt = static_cast<float>(engine::frame_clock().delta_time());
    if (isComingIn) {
        slideColor.a = std::min(1.0f, slideColor.a + dt * fadeInSp);
        apply_color();
    } else {
        slideColor.a = std::min(1.0f, slideColor.a - dt * fadeOutSp);
        apply_color();
        if (slideColor.a <= 0) {
            IsAtOut = true;
            object().set_active(false);
            return;
        }
    }
    // A target within 0.00001 of the origin counts as none, and the slide stays where it is.
    if (targetPos.x * targetPos.x + targetPos.y * targetPos.y + targetPos.z * targetPos.z >= 1e-10f) {
        engine::Vec3 p = transform().local_position();
        // Covers the share dt of the remaining way, so the glide slows down: with 100 units left
        // and dt 0.02 it moves 2, then 1.96.
        transform().set_local_position(p + (targetPos - p) * dt);
    }
}

void SlideAnim::comeIn(engine::Vec2 from, engine::Vec2 to)
{
    object().set_active(true);
    slideRect = &transform();
    IsAtOut = false;
    transform().set_local_position({from.x, from.y, 0});
    targetPos = {to.x, to.y, 0};
    // Cleared and applied at once, so the reactivated slide does not show its old alpha at the
    // start point.
    slideColor.a = 0;
    apply_color();
    isComingIn = true;
}

void SlideAnim::getOut(engine::Vec2 to)
{
    isComingIn = false;
    targetPos = {to.x, to.y, 0};
}

void SlideAnim::apply_color()
{
    if (auto* image = get_component<engine::Image>())
        image->set_color(slideColor);
}
