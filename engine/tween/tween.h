#pragma once
// Tweens: a value driven from a start to an end over a duration, eased, on game time (stopped by
// a time scale of 0) or real time. They run in the frame's Tweens phase. A tween made during a
// frame takes its start values in that frame's Tweens phase and counts time from the next frame.
// A tween on an object dies quietly (no completion) once the object or component it drives is
// destroyed. Starting a tween never stops another one on the same property: both run.
// A non-finite duration or delay is logged as an error and the tween ends at once at its end
// value; a tween asked for a non-finite value is refused (logged, writes nothing). Both still run
// their completion, so code waiting for them goes on.
// The tweens for positions, scales, colours and the like are in property_tweens.h and
// motion_tweens.h; this header holds the machinery and the handle.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace engine {

enum class TimeMode { Game, Real };
enum class LoopType { Restart, Yoyo };
enum class Snapping { Off, On };
enum class Completion { Skip, Complete };

class Tween {
public:
    // `start` takes the start values when the tween starts (after its delay); `apply` writes the
    // value for a progress p (0 at the start, 1 at the end; eased unless the tween ignores eases).
    Tween(float duration, std::function<void()> start, std::function<void(float p, Snapping)> apply);

    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    // Punches and shakes follow their own curves.
    bool uses_ease = true;
    TimeMode time_mode = TimeMode::Game;
    Snapping snapping = Snapping::Off;
    int loops = 1; // -1 repeats for ever
    LoopType loop_type = LoopType::Restart;
    std::function<void()> on_complete;
    std::function<void()> on_update;

    // The thing the tween drives; once it is destroyed the tween ends without completing.
    void set_target(Trackable* life, Object* object);
    Object* target_object() const { return object_.get(); }

    // Refused: on its first frame it writes nothing and completes.
    void refuse() { refused_ = true; }

    bool started() const { return started_; }
    bool finished() const { return finished_; }
    // Seconds of the current loop run so far.
    float elapsed() const { return elapsed_; }

private:
    friend class Tweens;
    // Advances by dt seconds; returns false once the tween is over.
    bool advance(double dt);
    void begin();
    void write(float raw);
    // Jumps to the end value (starting first if need be).
    void write_end();
    void complete();

    std::function<void()> start_;
    std::function<void(float, Snapping)> apply_;
    Ref<Trackable> life_;
    Ref<Object> object_;
    bool has_target_ = false;
    bool refused_ = false;
    bool fresh_ = true;
    bool started_ = false;
    bool finished_ = false;
    bool backwards_ = false;
    int loops_done_ = 0;
    double delay_elapsed_ = 0;
    float elapsed_ = 0;
};

// What a tween function gives back: configure the tween with the chained setters, or stop it.
// A handle to a tween that has ended does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<Tween> t) : tween_(std::move(t)) {}

    TweenHandle& set_ease(Ease e);
    TweenHandle& set_delay(float seconds);
    TweenHandle& set_time_mode(TimeMode m);
    TweenHandle& set_snapping(Snapping s);
    // `count` runs in all (-1 for ever).
    TweenHandle& set_loops(int count, LoopType type = LoopType::Restart);
    TweenHandle& on_complete(std::function<void()> fn);
    TweenHandle& on_update(std::function<void()> fn);

    // Ends the tween; with Completion::Complete it first jumps to its end value and runs its
    // completion.
    void kill(Completion c = Completion::Skip);
    bool is_active() const;
    Tween* get() const { return tween_.get(); }

private:
    std::shared_ptr<Tween> tween_;
};

class Tweens : public Module {
public:
    explicit Tweens(Engine& engine) : engine_(engine) {}

    void on_phase(Phase phase) override;

    TweenHandle add(std::shared_ptr<Tween> t);
    // Ends every tween that drives `object`; returns how many.
    int kill(Object& object, Completion c = Completion::Skip);
    void kill(Tween& t, Completion c);
    // Tweens not yet ended.
    std::size_t count() const;

private:
    Engine& engine_;
    std::vector<std::shared_ptr<Tween>> tweens_;
};

// The engine's tween module.
Tweens& tweens();
// A plain value driven from `from` to `to`; `set` receives each value.
TweenHandle tween_value(float from, float to, float duration, std::function<void(float)> set);
TweenHandle tween_value(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> set);
TweenHandle tween_value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> set);
TweenHandle tween_value(Color from, Color to, float duration, std::function<void(Color)> set);

} // namespace engine
