#include "engine/core/routine.h"

#include "engine/core/engine.h"

namespace engine::detail {

namespace {

void destroy_chain(std::coroutine_handle<RoutinePromise> h)
{
    if (!h)
        return;
    auto& w = h.promise().wait;
    if (w.kind == WaitKind::Child && w.child) {
        destroy_chain(w.child);
        w.child = {};
    }
    h.destroy();
}

} // namespace

Routine RoutinePromise::get_return_object()
{
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

static void begin_wait(WaitState& w, WaitKind kind)
{
    Engine& e = Engine::current();
    w.kind = kind;
    w.frame = e.clock().frame_count();
    w.began_at_end = e.in_end_of_frame();
    w.ready = nullptr;
}

RoutinePromise::Suspend RoutinePromise::await_transform(NextFrame)
{
    begin_wait(wait, WaitKind::NextFrame);
    return {};
}

RoutinePromise::Suspend RoutinePromise::await_transform(EndOfFrame)
{
    begin_wait(wait, WaitKind::EndOfFrame);
    return {};
}

RoutinePromise::Suspend RoutinePromise::await_transform(const WaitSeconds& w)
{
    begin_wait(wait, WaitKind::GameTime);
    wait.until = Engine::current().clock().time() + w.seconds;
    return {};
}

RoutinePromise::Suspend RoutinePromise::await_transform(const WaitRealSeconds& w)
{
    begin_wait(wait, WaitKind::RealTime);
    wait.until = Engine::current().clock().unscaled_time() + w.seconds;
    return {};
}

void RoutinePromise::set_condition(std::function<bool()> ready)
{
    begin_wait(wait, WaitKind::Condition);
    wait.ready = std::move(ready);
}

RoutinePromise::Suspend RoutinePromise::await_transform(const WaitUntil& w)
{
    set_condition(w.condition);
    return {};
}

RoutinePromise::Suspend RoutinePromise::await_transform(const WaitWhile& w)
{
    set_condition([c = w.condition] { return !c || !c(); });
    return {};
}

RoutinePromise::ChildAwaiter RoutinePromise::await_transform(Routine&& nested)
{
    return ChildAwaiter{*this, nested.release()};
}

bool RoutinePromise::ChildAwaiter::await_suspend(std::coroutine_handle<>) noexcept
{
    // The nested routine's first step runs now; the parent waits only if it did not finish.
    resume_step(child);
    if (child.promise().done)
        return false;
    parent.wait.kind = WaitKind::Child;
    parent.wait.child = child;
    return true;
}

void RoutinePromise::ChildAwaiter::await_resume()
{
    if (!child)
        return;
    parent.wait.kind = WaitKind::None;
    parent.wait.child = {};
    std::exception_ptr error = child.promise().error;
    child.destroy();
    child = {};
    if (error)
        std::rethrow_exception(error);
}

void resume_step(std::coroutine_handle<RoutinePromise> h)
{
    if (h && !h.done())
        h.resume();
}

void destroy_routine_chain(std::coroutine_handle<RoutinePromise> h) { destroy_chain(h); }

} // namespace engine::detail

namespace engine {

void Routine::destroy()
{
    if (handle_) {
        detail::destroy_routine_chain(handle_);
        handle_ = {};
    }
}

} // namespace engine
