#pragma once
// SlideAnim: one slide picture of a book page. It comes in (appears at a start point, fades in
// and glides towards its resting point, after an optional delay) and leaves (fades out while
// gliding towards an exit point, then switches its object off). IsAtOut tells the players that
// some slide has finished leaving since the last comeIn of any slide.

#include "core/process_wide.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

class SlideAnim : public engine::Component {
public:
    float fadeInSp = 0.5f;
    float fadeOutSp = 0.9f;
    // Seconds still to wait before the per-frame step runs; the player sets it before comeIn.
    float delayTime = 0;
    // Shared by every slide of every player and kept across scene loads.
    inline static ProcessWide<bool> IsAtOut{false};

    void comeIn(engine::Vec2 from, engine::Vec2 to);
    void getOut(engine::Vec2 to);
    void InitSlide();

    float alpha() const { return slideColor.a; }
    bool coming_in() const { return isComingIn; }
    engine::Vec3 target() const { return targetPos; }

protected:
    void start() override;
    void update() override;

private:
    void apply_color();

    engine::Vec3 targetPos{};
    engine::Color slideColor = engine::Color::white();
    bool isComingIn = false;
    engine::RectTransform* slideRect = nullptr;
};
