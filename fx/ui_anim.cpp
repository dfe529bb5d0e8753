#include "fx/ui_anim.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/tween/motion_tweens.h"
#include "fx/motion_math.h"

namespace {

constexpr float kSpinEnds = 0.99f;    // past this the spin stops and the rotation settles
constexpr float kMotionEnds = 1.1f;   // past this the run's motion is over
constexpr float kSettleBrake = 2;     // speed lost per second while settling
constexpr float kExitDistance = 5;    // this close to positionOffset a run counts as an exit
constexpr float kPunchAbove = 0.8f;   // only an element bigger than this gets the punch
constexpr float kPunchStrength = 0.15f;
constexpr float kPunchSeconds = 0.5f;
constexpr int kPunchVibrato = 7;
constexpr float kPunchElasticity = 0.6f;

// A NaN or infinite setting would hold the run (and every later one) for good; it counts as 0.
float finite_setting(float value, const char* name)
{
    if (std::isfinite(value))
        return value;
    engine::log_error(std::string("UIAnim: non-finite ") + name + " counts as 0");
    return 0;
}

} // namespace

void UIAnim::awake()
{
    auto& t = transform();
    restRotation = t.rotation();
    toPosition = t.local_position();
    fromPosition = positionOffset;
    if (AnimateScale) {
        toScale = t.local_scale();
        t.set_local_scale({});
        fromScale = {};
    }
    t.set_local_position(positionOffset);
    if (!AnimateAtStart)
        object().set_active(false);
}

void UIAnim::start()
{
    if (AnimateAtStart)
        AnimateUI(NoCallback);
}

void UIAnim::update()
{
    if (engine::input().get_key_down(engine::Key::Space))
        AnimateUI(NoCallback);
}

void UIAnim::on_disable()
{
    // Hiding the element stops its run; without this it could never run again. The abandoned
    // run has not swapped its ends, so the next one replays it from the start, in the same spin
    // sense. A punch under way jumps to its end, so the element keeps its true scale.
    punch_.kill(engine::Completion::Complete);
    if (!ready) {
        progress = 0;
        ready = true;
    }
    if (spin_flipped_) {
        spinSign = spinSign == 1 ? -1 : 1;
        spin_flipped_ = false;
    }
}

void UIAnim::AnimateUI(AnimCallback callback)
{
    if (!ready)
        return;
    object().set_active(true);
    start_routine(AnimateRoutine(std::move(callback)));
}

engine::Routine UIAnim::AnimateRoutine(AnimCallback callback)
{
    ready = false;
    co_await engine::WaitRealSeconds{finite_setting(delay, "delay")};

    float speed = finite_setting(animSpeed, "animSpeed");
    bool running = true;
    spinSign = spinSign == 1 ? -1 : 1;
    spin_flipped_ = true;
    auto& t = transform();
    while (running) {
        float dt = real_frame_time();
        speed += dt;
        engine::Vec3 position = engine::lerp(fromPosition, toPosition, clamp01(progress));
        progress += speed * dt;
        t.set_local_position(position);
        if (AnimateScale)
            t.set_local_scale(engine::lerp(fromScale, toScale, clamp01(progress)));
        if (progress <= kSpinEnds) {
            t.rotate(rotationOffset * (dt * speed * static_cast<float>(spinSign)));
        } else {
            t.set_rotation(blend_rotation(t.rotation(), restRotation, clamp01(progress)));
            speed -= kSettleBrake * smooth_game_frame_time();
        }
        if (progress > kMotionEnds) {
            std::swap(fromPosition, toPosition);
            std::swap(fromScale, toScale);
            progress = 0;
            running = false;
            spin_flipped_ = false;
        }
        co_await engine::NextFrame{};
    }

    bool at_waiting_place = (t.local_position() - positionOffset).length() < kExitDistance;
    if (at_waiting_place && positionOffset != engine::Vec3{}) {
        object().set_active(false);
        ready = true;
    } else if (t.local_scale().x > kPunchAbove) {
        start_punch();
    } else {
        ready = true;
    }
    if (callback)
        callback();
}

void UIAnim::start_punch()
{
    // Real time like the rest of the run: a punch frozen by a pause would block the next run.
    engine::Ref<UIAnim> self(this);
    punch_ = engine::punch_scale(transform(), uniform_scale(kPunchStrength), kPunchSeconds, kPunchVibrato, kPunchElasticity)
                .set_time_mode(engine::TimeMode::Real)
                .on_complete([self] {
                    if (self)
                        self->SetReady();
                });
}
