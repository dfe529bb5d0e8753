/*
 * Shares each schedule between the list and the callback given to the engine, so resume() can see
 * whether a single call has already run.
 */
#include "fx/repeating_calls.h"

#include <utility>

void RepeatingCalls::start(engine::Component& owner, const std::shared_ptr<Schedule>& s, double delay)
{
    auto call = [s] {
        // Set before fn runs, so a resume() from inside fn does not queue a single call again.
        s->called = true;
        s->fn();
    };
    if (s->rate > 0)
        owner.invoke_repeating(call, delay, s->rate);
    else
        owner.invoke(call, delay);
}

void RepeatingCalls::add(engine::Component& owner, std::function<void()> fn, double delay, double rate)
{
    auto s = std::make_shared<Schedule>(Schedule{std::move(fn), delay, rate});
    schedules_.push_back(s);
    start(owner, s, delay);
}

void RepeatingCalls::resume(engine::Component& owner)
{
    for (auto& s : schedules_) {
        if (s->rate > 0)
            start(owner, s, s->rate);
        else if (!s->called)
            start(owner, s, s->delay);
    }
}
