/*
 * Advances tweens once per frame and owns the list they live in. A tween is added unstarted, takes
 * its start value when its delay is over, then turns elapsed time into raw progress, eased
 * progress and a call to its apply function. Handles share ownership of the tween, so they stay
 * usable after it leaves the list. Ending a tween only sets finished_; removal waits until the
 * pass is over, which lets callbacks add or kill tweens while the list is being walked.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/tween/tween_target.h"

namespace engine {

namespace {

// Frame deltas add up with rounding error; a tween due to within a microsecond is due.
constexpr double kSlack = 1e-6;

} // namespace

Tween::Tween(float d, std::function<void()> start, std::function<void(float, Snapping)> apply)
    : duration(d), start_(std::move(start)), apply_(std::move(apply))
{
}

void Tween::set_target(Trackable* life, Object* object)
{
    life_ = life;
    object_ = object;
    // Remembered separately so that an empty life_ can later be told apart from a tween that had
    // no target to begin with.
    has_target_ = life != nullptr;
}

void Tween::begin()
{
    started_ = true;
    if (start_)
        start_();
    // The start value is written at once, so the property does not wait a frame to take it.
    write(0);
}

void Tween::write(float raw)
{
    float p = uses_ease ? engine::ease(ease, raw) : raw;
    if (apply_)
        apply_(p, snapping);
}

void Tween::write_end()
{
    // A tween ended during its delay has not read its start value yet, and apply may depend on it.
    if (!started_)
        begin();
    // On the return leg of a yoyo the end is the start value.
    write(backwards_ ? 0.0f : 1.0f);
}

void Tween::complete()
{
    // Set before the callback, so a kill from inside it does nothing and the handle already reads
    // as inactive.
    finished_ = true;
    if (on_complete)
        run_guarded("tween completion", on_complete);
}

bool Tween::advance(double dt)
{
    if (finished_)
        return false;
    // The target is gone: no write and no completion callback.
    if (has_target_ && !life_) {
        finished_ = true;
        return false;
    }
    // A refused tween writes nothing but still completes, so code waiting for it goes on.
    if (refused_) {
        complete();
        return false;
    }
    // A NaN or infinite time would never come due and hold its element for good.
    if (!std::isfinite(duration) || (!started_ && !std::isfinite(delay))) {
        log_error("tween with a non-finite duration or delay: ends at once at its end value");
        write_end();
        complete();
        return false;
    }
    // The first pass uses no time: without a delay it writes the start value, and counting begins
    // with the next frame.
    if (fresh_) {
        fresh_ = false;
        if (delay <= 0)
            begin();
        return true;
    }
    if (!started_) {
        delay_elapsed_ += dt;
        if (delay_elapsed_ + kSlack < delay)
            return true;
        // Time beyond the delay counts towards the tween: a 0.5 second delay reached at 0.52
        // starts it 0.02 seconds in.
        dt = std::max(0.0, delay_elapsed_ - delay);
        begin();
    }
    elapsed_ += static_cast<float>(dt);
    // A long frame can finish several loops. With duration 0.2, three loops and 0.5 elapsed, two
    // are done and 0.1 remains, so raw progress is 0.5.
    while (duration <= 0 || elapsed_ + kSlack >= duration) {
        ++loops_done_;
        // Negative loops run without end, and zero counts as one. The last step writes the exact
        // end and completes without calling on_update.
        if (loops >= 0 && loops_done_ >= std::max(1, loops)) {
            write(backwards_ ? 0.0f : 1.0f);
            complete();
            return false;
        }
        // The slack can end a loop slightly early, which would leave a negative remainder.
        elapsed_ = duration <= 0 ? 0 : std::max(0.0f, elapsed_ - duration);
        if (loop_type == LoopType::Yoyo)
            backwards_ = !backwards_;
        // An endless tween of zero duration would spin here forever; it does one loop per frame
        // instead.
        if (duration <= 0)
            break;
    }
    float raw = duration > 0 ? elapsed_ / duration : 1;
    write(backwards_ ? 1 - raw : raw);
    if (on_update)
        run_guarded("tween update", on_update);
    return true;
}

// ---- handle ----

TweenHandle& TweenHandle::set_ease(Ease e)
{
    if (tween_)
        tween_->ease = e;
    return *this;
}

TweenHandle& TweenHandle::set_delay(float seconds)
{
    if (tween_)
        tween_->delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::set_time_mode(TimeMode m)
{
    if (tween_)
        tween_->time_mode = m;
    return *this;
}

TweenHandle& TweenHandle::set_snapping(Snapping s)
{
    if (tween_)
        tween_->snapping = s;
    return *this;
}

TweenHandle& TweenHandle::set_loops(int count, LoopType type)
{
    if (tween_) {
        tween_->loops = count;
        tween_->loop_type = type;
    }
    return *this;
}

TweenHandle& TweenHandle::on_complete(std::function<void()> fn)
{
    if (tween_)
        tween_->on_complete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::on_update(std::function<void()> fn)
{
    if (tween_)
        tween_->on_update = std::move(fn);
    return *this;
}

void TweenHandle::kill(Completion c)
{
    if (tween_ && !tween_->finished())
        tweens().kill(*tween_, c);
}

bool TweenHandle::is_active() const { return tween_ && !tween_->finished(); }

// ---- module ----

void Tweens::on_phase(Phase phase)
{
    if (phase != Phase::Tweens)
        return;
    const Clock& clock = engine_.clock();
    // Tweens made by completions in this pass join it and start at once.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        // The copy keeps the tween alive and usable even if a callback adds to the list and makes
        // it reallocate.
        std::shared_ptr<Tween> t = tweens_[i];
        double dt = t->time_mode == TimeMode::Game ? clock.delta_time() : clock.unscaled_delta_time();
        // Stays false unless advance returns normally, so a step that is cut short ends its tween.
        bool alive = false;
        run_guarded("tween", [&] { alive = t->advance(dt); });
        if (!alive)
            t->finished_ = true;
    }
    std::erase_if(tweens_, [](auto& t) { return t->finished_; });
}

TweenHandle Tweens::add(std::shared_ptr<Tween> t)
{
    // Nothing starts here, so settings chained on the returned handle apply from the first step.
    tweens_.push_back(t);
    return TweenHandle(std::move(t));
}

void Tweens::kill(Tween& t, Completion c)
{
    if (t.finished_)
        return;
    // Set first, so a setter or callback that kills the same tween returns at the check above.
    t.finished_ = true;
    if (c == Completion::Complete && !(t.has_target_ && !t.life_)) {
        if (!t.refused_)
            run_guarded("tween", [&] { t.write_end(); });
        t.complete();
    }
}

int Tweens::kill(Object& object, Completion c)
{
    int n = 0;
    // The size is read each time round: a tween that a completion starts on this object is ended
    // and counted too.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        auto t = tweens_[i];
        if (!t->finished_ && t->object_.get() == &object) {
            kill(*t, c);
            ++n;
        }
    }
    return n;
}

std::size_t Tweens::count() const
{
    // Finished tweens stay listed until the pass ends, so they are left out.
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->finished_; }));
}

Tweens& tweens() { return Engine::current().module<Tweens>(); }

// ---- plain values ----

namespace {

template <class T>
TweenHandle value_tween(T from, T to, float duration, std::function<void(T)> set)
{
    if (!is_finite(from) || !is_finite(to))
        return refused_tween("tween_value", nullptr, nullptr);
    auto apply = [from, to, set = std::move(set)](float p, Snapping) {
        if (set)
            set(lerp(from, to, p));
    };
    // It has no target, so killing by object does not reach it; whatever set captures must outlive
    // it, or the handle must be killed first.
    return tweens().add(std::make_shared<Tween>(duration, nullptr, std::move(apply)));
}

} // namespace

TweenHandle tween_value(float from, float to, float duration, std::function<void(float)> set)
{
    return value_tween(from, to, duration, std::move(set));
}

TweenHandle tween_value(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> set)
{
    return value_tween(from, to, duration, std::move(set));
}

TweenHandle tween_value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> set)
{
    return value_tween(from, to, duration, std::move(set));
}

TweenHandle tween_value(Color from, Color to, float duration, std::function<void(Color)> set)
{
    return value_tween(from, to, duration, std::move(set));
}

} // namespace engine
