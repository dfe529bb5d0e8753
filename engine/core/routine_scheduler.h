#pragma once
// Steps the running routines. Routines waiting on time sit in a heap ordered by their deadline,
// so a frame costs nothing for the thousands that are not due; routines waiting on the next
// frame, a condition or the end of the frame are checked each frame. Within a pass, routines
// resume in the order they were started.

#include <coroutine>
#include <cstdint>
#include <queue>
#include <unordered_map>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Clock;
class Component;

class RoutineScheduler {
public:
    enum class Pass { Update, EndOfFrame };

    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first step now and keeps it if it did not finish.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(Component& owner, RoutineHandle handle);
    void stop_all(Component& owner);
    void run(Pass pass);

    Pass pass() const { return pass_; }
    std::size_t count() const { return live_count_; }

private:
    struct Slot {
        std::uint32_t generation = 1;
        std::uint32_t schedule = 0; // bumped whenever the slot is listed anew; older entries are stale
        std::uint64_t serial = 0;   // start order
        Component* owner = nullptr;
        std::coroutine_handle<detail::RoutinePromise> handle;
        bool live = false;
        bool running = false;
        bool stop_requested = false;
    };
    struct Entry {
        std::uint32_t index = 0;
        std::uint32_t schedule = 0;
    };
    struct Timed {
        double until = 0;
        Entry entry;
        bool operator>(const Timed& o) const { return until > o.until; }
    };
    using Heap = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;

    void schedule(std::uint32_t index);
    void process(const Entry& e);
    void free_slot(std::uint32_t index);
    void report_error(Slot& s);
    bool ready(const detail::WaitState& w) const;
    bool poll(std::coroutine_handle<detail::RoutinePromise> h);
    void take_due(Heap& heap, double now, std::vector<Entry>& out);

    const Clock& clock_;
    Pass pass_ = Pass::Update;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::unordered_map<const Component*, std::vector<std::uint32_t>> by_owner_;
    std::vector<Entry> polled_;
    std::vector<Entry> end_of_frame_;
    Heap game_time_;
    Heap real_time_;
    std::uint64_t next_serial_ = 1;
    std::size_t live_count_ = 0;
};

} // namespace engine
