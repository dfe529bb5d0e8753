/*
 * Shows one slide at the centre and parks the others, shrunk, beyond the left or right edge; the
 * movement is horizontal. start collects the slides and sets their first places. NextSlide and
 * PrevSlide check the range, then give change_to the new index and the x where the outgoing slide
 * is to be parked.
 */
#include "book/ui_vertical_slider.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/tween/property_tweens.h"
#include "fx/motion_math.h"

namespace {

// Waiting and parked slides sit this share of their width beyond the carousel's edge.
constexpr float kParkedShare = 0.25f;

float width_of(const engine::Object& slide) { return slide.transform().size_delta().x; }

} // namespace

void UIVerticalSlider::start()
{
    corners = transform().local_corners();
    leftX = corners[0].x;
    rightX = corners[3].x;
    center = object().find_child("Center");
    slideContainer = object().find_child("SlideContainer");
    if (!center || !slideContainer) {
        engine::log_error("UIVerticalSlider on '" + name() + "' needs children named Center and SlideContainer");
        return;
    }
    for (std::size_t i = 0; i < slideContainer->child_count(); ++i)
        slides.emplace_back(slideContainer->child(i));
    for (std::size_t i = 0; i < slides.size(); ++i) {
        engine::RectTransform& t = slides[i]->transform();
        if (i == 0) {
            t.set_local_position(center->transform().local_position());
            continue;
        }
        t.set_local_scale(uniform_scale(shrinkRate));
        engine::Vec3 p = t.local_position();
        // With leftX at -270 and a slide 400 wide, the slide's x becomes -370.
        p.x = leftX - kParkedShare * width_of(*slides[i]);
        t.set_local_position(p);
    }
}

// next must be a valid index and slides must not be empty; both callers make sure of that before
// the call.
void UIVerticalSlider::change_to(int next, float park_x)
{
    auto& current = slides[static_cast<std::size_t>(slideIndex)];
    if (current) {
        engine::tween_scale(current->transform(), shrinkRate, scaleTime);
        // Only x is moved, so the parked slide keeps the height it had at the centre.
        engine::tween_local_position_x(current->transform(), park_x, movingTime);
    }
    // The index changes at once, not when the tweens end, so a quick second press already acts on
    // the incoming slide.
    slideIndex = next;
    auto& incoming = slides[static_cast<std::size_t>(slideIndex)];
    if (incoming && center) {
        engine::tween_local_position(incoming->transform(), center->transform().local_position(), movingTime);
        engine::tween_scale(incoming->transform(), 1, scaleTime);
    }
}

void UIVerticalSlider::NextSlide()
{
    // Converted to int before subtracting, so an empty carousel gives -1 and takes the early
    // return with the index held at 0.
    int last = static_cast<int>(slides.size()) - 1;
    if (slideIndex + 1 > last) {
        slideIndex = std::max(0, last);
        return;
    }
    auto& current = slides[static_cast<std::size_t>(slideIndex)];
    change_to(slideIndex + 1, rightX + kParkedShare * (current ? width_of(*current) : 0));
}

void UIVerticalSlider::PrevSlide()
{
    // The first slide is a stop: nothing moves and the carousel does not wrap round to the last.
    if (slideIndex - 1 < 0) {
        slideIndex = 0;
        return;
    }
    auto& current = slides[static_cast<std::size_t>(slideIndex)];
    change_to(slideIndex - 1, leftX - kParkedShare * (current ? width_of(*current) : 0));
}
