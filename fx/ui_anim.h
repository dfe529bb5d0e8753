#pragma once
// UIAnim makes an element enter: it waits at positionOffset (optionally shrunk to nothing), then
// glides, spins and grows to its laid-out place, settles its rotation and punches its scale.
// Each later run plays the other way: the second leaves (and hides the element at
// positionOffset), the third enters again. Runs use real time, so they play while paused.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"

class UIAnim : public engine::Component {
public:
    using AnimCallback = std::function<void()>;

    // Where the element waits before it enters and after it leaves: a local position, not a
    // displacement.
    engine::Vec3 positionOffset{};
    // Spin in degrees per second about the element's own axes, per unit of run speed.
    engine::Vec3 rotationOffset{};
    // Enter by itself just before the first frame; when false the element starts hidden.
    bool AnimateAtStart = true;
    // Grow from nothing on the way in (and shrink back on the way out).
    bool AnimateScale = false;
    // Real-time seconds between AnimateUI and the start of the motion.
    float delay = 0;
    // Starting speed of a run, in progress per second; it rises by 1 every second.
    float animSpeed = 0;

    // Plays the next run and calls `callback` when its motion ends. Ignored, callback and all,
    // while a run or its closing punch is still going. Activates the element first.
    void AnimateUI(AnimCallback callback);
    static void NoCallback() {}
    void SetReady() { ready = true; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void on_disable() override;

private:
    engine::Routine AnimateRoutine(AnimCallback callback);
    // The elastic punch of the scale that ends an entrance; SetReady runs when it is over.
    void start_punch();

    engine::Vec3 fromPosition{};
    engine::Vec3 toPosition{};
    engine::Vec3 toScale{};
    engine::Vec3 fromScale{};
    float progress = 0;
    engine::Quat restRotation{};
    bool ready = true;
    int spinSign = 1;
    // The current run has flipped spinSign but not yet swapped its ends.
    bool spin_flipped_ = false;
    engine::TweenHandle punch_;
};
