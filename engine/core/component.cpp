/*
 * Connects a component to its object and to the engine, which does the actual starting, stopping
 * and routine keeping. Delayed calls are ordinary routines whose handles are also kept in
 * invokes_, so cancel_invokes can end them without touching the component's other routines.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

std::uint32_t component_class_id(const std::type_info& type)
{
    // Asked once per attached component, never per frame. A pure function of the type: the same
    // class always gets the same id within a run.
    static std::unordered_map<std::type_index, std::uint32_t> ids;
    // The size is read before the insertion, so new classes get 0, 1, 2 and so on; a known class
    // keeps its id.
    return ids.try_emplace(std::type_index(type), static_cast<std::uint32_t>(ids.size())).first->second;
}

RectTransform& Component::transform() const { return object_->transform(); }

const std::string& Component::name() const { return object_->name(); }

void Component::mark_layout()
{
    if (object_)
        object_->mark_layout();
}

void Component::set_enabled(bool on)
{
    if (enabled_ == on)
        return;
    // Stored even when there is no object yet or the component is destroyed; only the steps after
    // the next check need a live one.
    enabled_ = on;
    if (destroyed_ || !object_)
        return;
    object_->mark_layout();
    Engine& e = Engine::current();
    if (on) {
        // A component that is not awake, or whose object is inactive, only has its flag changed
        // here.
        if (awoken_ && object_->active_in_hierarchy() && !running_)
            e.set_running(*this, Engine::Running::Yes);
    } else if (running_) {
        e.set_running(*this, Engine::Running::No);
    }
}

RoutineHandle Component::start_routine(Routine routine)
{
    return Engine::current().add_routine(*this, std::move(routine));
}

void Component::stop_routine(RoutineHandle handle) { Engine::current().routines_.stop(*this, handle); }

void Component::stop_all_routines() { Engine::current().routines_.stop_all(*this); }

static Routine invoke_routine(std::function<void()> fn, double delay, double rate)
{
    co_await WaitSeconds{delay};
    for (;;) {
        run_guarded("invoked call", fn);
        if (rate <= 0)
            co_return;
        // A rate of 0 or less has already ended the routine after one call, which is how invoke
        // uses it.
        co_await WaitSeconds{rate};
    }
}

void Component::invoke(std::function<void()> fn, double delay)
{
    if (auto h = start_routine(invoke_routine(std::move(fn), delay, 0)))
        invokes_.push_back(h);
}

void Component::invoke_repeating(std::function<void()> fn, double delay, double rate)
{
    // A zero rate would call back every frame without end; it is taken as once per frame.
    if (auto h = start_routine(invoke_routine(std::move(fn), delay, rate > 0 ? rate : 1e-9)))
        invokes_.push_back(h);
}

void Component::cancel_invokes()
{
    // Taken out first, so invokes_ is already empty while the routines are being stopped.
    auto list = std::move(invokes_);
    invokes_.clear();
    for (auto h : list)
        stop_routine(h);
}

std::string Component::type_name() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangled text is allocated with malloc, hence std::free; the returned string copies it
    // first. If demangling fails, the raw name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

} // namespace engine
