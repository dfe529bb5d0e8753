#pragma once
// UIVerticalSlider is a carousel: one slide at full size on the "Center" marker, the slides still
// to come shrunk and waiting left of the carousel, those already seen shrunk and parked right of
// it. NextSlide and PrevSlide (bound to buttons) move the slides in and out with tweens; at either
// end they change nothing.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class UIVerticalSlider : public engine::Component {
public:
    // Seconds of a slide's move and of its change of scale.
    float movingTime = 0.8f;
    float scaleTime = 1.5f;
    // Uniform scale of the slides that are not in the centre.
    float shrinkRate = 0.2f;

    void NextSlide();
    void PrevSlide();

    int slide_index() const { return slideIndex; }

protected:
    void start() override;

private:
    // Sends the current slide to `park_x` and brings slide `next` to the centre.
    void change_to(int next, float park_x);

    int slideIndex = 0;
    std::array<engine::Vec3, 4> corners{};
    float leftX = 0;
    float rightX = 0;
    engine::Ref<engine::Object> center;
    engine::Ref<engine::Object> slideContainer;
    std::vector<engine::Ref<engine::Object>> slides;
};
