#pragma once
// Routines: C++20 coroutines started on a component and stepped by the engine once per frame.
// A routine returns `Routine` and suspends with co_await on one of the waits below, on another
// routine (which runs nested until it ends), or on any shared operation with `is_done()` (scene
// loads, HTTP requests). Its first step runs inside the call that starts it. It ends when its
// component is disabled or destroyed. Not for work off the main thread: there is none.

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

// Waits until the next frame's routine pass.
struct NextFrame {};
// Waits until the end of the current frame, after drawing.
struct EndOfFrame {};
// Waits this many seconds of game time; zero or less waits one frame.
struct WaitSeconds {
    double seconds = 0;
};
// Waits this many seconds of real time, which the time scale does not touch.
struct WaitRealSeconds {
    double seconds = 0;
};
// g++ 12 destroys some temporaries of a co_await expression twice: aggregates, and lambdas that
// capture by copy. The condition waits are therefore classes with a constructor, and refuse a
// condition whose destruction is not trivial: capture by reference (the routine's locals live
// as long as it waits) or copy only plain values.
template <class F>
concept TrivialCondition = std::is_trivially_destructible_v<std::decay_t<F>> && std::is_invocable_r_v<bool, F&>;

// Waits until the condition holds (checked once per frame, from the next frame on).
class WaitUntil {
public:
    template <class F>
        requires TrivialCondition<F>
    explicit WaitUntil(F&& condition) : condition(std::forward<F>(condition))
    {
    }
    std::function<bool()> condition;
};
// Waits while the condition holds.
class WaitWhile {
public:
    template <class F>
        requires TrivialCondition<F>
    explicit WaitWhile(F&& condition) : condition(std::forward<F>(condition))
    {
    }
    std::function<bool()> condition;
};

template <class T>
concept Pollable = requires(const T& t) {
    { t.is_done() } -> std::convertible_to<bool>;
};

class Routine;

namespace detail {

enum class WaitKind { None, NextFrame, EndOfFrame, GameTime, RealTime, Condition, Child };

struct RoutinePromise;

struct WaitState {
    WaitKind kind = WaitKind::None;
    std::int64_t frame = 0;     // the frame in which the wait began
    bool began_at_end = false;  // began during the end-of-frame pass
    double until = 0;           // for the timed waits
    std::function<bool()> ready; // for Condition
    std::coroutine_handle<RoutinePromise> child;
};

struct RoutinePromise {
    WaitState wait;
    bool done = false;
    std::exception_ptr error;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept
    {
        done = true;
        return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    // The waits record what they wait for and suspend; the scheduler checks them each frame.
    struct Suspend {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };
    Suspend await_transform(NextFrame);
    Suspend await_transform(EndOfFrame);
    // Operands are taken by reference: g++ 12 destroys by-value temporaries of a co_await
    // expression twice.
    Suspend await_transform(const WaitSeconds& w);
    Suspend await_transform(const WaitRealSeconds& w);
    Suspend await_transform(const WaitUntil& w);
    Suspend await_transform(const WaitWhile& w);
    template <Pollable T>
    Suspend await_transform(const std::shared_ptr<T>& op)
    {
        set_condition([op] { return !op || op->is_done(); });
        return {};
    }
    void set_condition(std::function<bool()> ready);
    struct ChildAwaiter {
        RoutinePromise& parent;
        std::coroutine_handle<RoutinePromise> child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume();
    };
    ChildAwaiter await_transform(Routine&& nested);
};

// Runs one step of `h`; rethrows nothing (errors are kept in the promise).
void resume_step(std::coroutine_handle<RoutinePromise> h);
// Destroys a routine and every nested routine it waits on.
void destroy_routine_chain(std::coroutine_handle<RoutinePromise> h);

} // namespace detail

class Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }

private:
    void destroy();
    std::coroutine_handle<promise_type> handle_;
};

// Names a running routine so that it can be stopped; 0 is none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace engine
