/*
 * Keeps every started routine in a reusable slot and, after each unfinished step, lists that slot
 * in one place chosen by its innermost wait: the polled list, the end-of-frame list or one of two
 * deadline heaps. run() takes the entries of its pass out of these lists, sorts them by start
 * order and gives them to process(), which steps the routine and then lists or frees its slot
 * again. Stopping never searches the lists; a changed schedule number makes old entries stale. A
 * step can start or stop routines, so a running slot is only flagged for stopping, and slot
 * references must be fetched again after a step.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

using detail::WaitKind;
using detail::WaitState;

namespace {

// Frame deltas add up with rounding error; a wait that is due to within a microsecond is due,
// so that 0.5 s at 0.1 s per frame takes five frames, not six.
constexpr double kSlack = 1e-6;

// Follows the child links down to the deepest nested routine, because its wait alone decides when
// the whole chain can move.
const WaitState& innermost(std::coroutine_handle<detail::RoutinePromise> h)
{
    const WaitState* w = &h.promise().wait;
    while (w->kind == WaitKind::Child && w->child)
        w = &w->child.promise().wait;
    return *w;
}

std::uint64_t make_id(std::uint32_t index, std::uint32_t generation)
{
    // The low half holds index + 1, so no slot yields the id 0 that means none. Slot 0 in
    // generation 1 gives 0x100000001.
    return (static_cast<std::uint64_t>(generation) << 32) | (index + 1u);
}

} // namespace

RoutineScheduler::~RoutineScheduler()
{
    for (auto& s : slots_)
        if (s.live)
            detail::destroy_routine_chain(s.handle);
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine)
{
    if (!routine.valid())
        return {};
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.owner = &owner;
    s.handle = routine.release();
    s.live = true;
    s.stop_requested = false;
    s.serial = next_serial_++;
    ++live_count_;
    // Registered before the first step, so a stop_all() made from within that step already finds
    // this routine.
    by_owner_[&owner].push_back(index);
    RoutineHandle handle{make_id(index, s.generation)};

    s.running = true;
    detail::resume_step(s.handle);
    // `s` may have moved: the first step can start routines of its own.
    Slot& after = slots_[index];
    after.running = false;
    if (after.stop_requested || after.handle.promise().done) {
        if (!after.stop_requested)
            report_error(after);
        free_slot(index);
    } else {
        schedule(index);
    }
    // Also returned when the routine ended in its first step; free_slot() has then raised the
    // generation, so stopping with this handle does nothing.
    return handle;
}

void RoutineScheduler::stop(Component& owner, RoutineHandle handle)
{
    std::uint32_t index = static_cast<std::uint32_t>(handle.id & 0xffffffffu) - 1u;
    std::uint32_t generation = static_cast<std::uint32_t>(handle.id >> 32);
    if (handle.id == 0 || index >= slots_.size())
        return;
    Slot& s = slots_[index];
    if (!s.live || s.generation != generation || s.owner != &owner)
        return;
    if (s.running)
        s.stop_requested = true; // freed once its step returns
    else
        free_slot(index);
}

void RoutineScheduler::stop_all(Component& owner)
{
    auto it = by_owner_.find(&owner);
    if (it == by_owner_.end())
        return;
    // A copy, since free_slot() erases from the owner's list and drops the map entry once that
    // list is empty.
    std::vector<std::uint32_t> indices = it->second;
    for (std::uint32_t index : indices) {
        Slot& s = slots_[index];
        if (!s.live)
            continue;
        if (s.running)
            s.stop_requested = true;
        else
            free_slot(index);
    }
}

void RoutineScheduler::free_slot(std::uint32_t index)
{
    Slot& s = slots_[index];
    if (!s.live)
        return;
    detail::destroy_routine_chain(s.handle);
    s.handle = {};
    s.live = false;
    s.stop_requested = false;
    // The new generation invalidates handles to the old routine, and the new schedule number
    // invalidates entries still in a list or heap. Neither is reset on reuse, so the slot's next
    // routine cannot be mistaken for this one.
    ++s.generation;
    ++s.schedule;
    auto it = by_owner_.find(s.owner);
    if (it != by_owner_.end()) {
        std::erase(it->second, index);
        if (it->second.empty())
            by_owner_.erase(it);
    }
    s.owner = nullptr;
    free_.push_back(index);
    --live_count_;
}

void RoutineScheduler::schedule(std::uint32_t index)
{
    Slot& s = slots_[index];
    Entry e{index, ++s.schedule};
    const WaitState& w = innermost(s.handle);
    switch (w.kind) {
    case WaitKind::GameTime: game_time_.push({w.until, e}); break;
    case WaitKind::RealTime: real_time_.push({w.until, e}); break;
    case WaitKind::EndOfFrame: end_of_frame_.push_back(e); break;
    // Next-frame and condition waits land here and are looked at in every update pass.
    default: polled_.push_back(e); break;
    }
}

bool RoutineScheduler::ready(const WaitState& w) const
{
    const bool later_frame = clock_.frame_count() > w.frame;
    const bool update = pass_ == Pass::Update;
    switch (w.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame: return update && later_frame;
    // A wait begun during the update pass ends in the same frame's end pass; one begun in the end
    // pass needs a later frame, or it would not wait at all.
    case WaitKind::EndOfFrame: return !update && (later_frame || !w.began_at_end);
    // The later-frame test makes a wait of zero seconds last one frame, although its deadline has
    // already passed.
    case WaitKind::GameTime: return update && later_frame && clock_.time() + kSlack >= w.until;
    case WaitKind::RealTime: return update && later_frame && clock_.unscaled_time() + kSlack >= w.until;
    case WaitKind::Condition: return update && later_frame && (!w.ready || w.ready());
    case WaitKind::Child: return false;
    }
    return false;
}

bool RoutineScheduler::poll(std::coroutine_handle<detail::RoutinePromise> h)
{
    auto& p = h.promise();
    if (p.done)
        return true;
    if (p.wait.kind == WaitKind::Child) {
        auto child = p.wait.child;
        // Works from the innermost routine outwards. When the child ends in this step, its parent
        // resumes in the same pass, so nesting costs no extra frame per level.
        poll(child);
        if (!child.promise().done)
            return false;
        detail::resume_step(h);
        return p.done;
    }
    if (!ready(p.wait))
        return false;
    detail::resume_step(h);
    return p.done;
}

void RoutineScheduler::report_error(Slot& s)
{
    if (auto e = s.handle.promise().error)
        report_exception("routine of " + s.owner->type_name() + " on '" + s.owner->name() + "'", e);
}

void RoutineScheduler::process(const Entry& e)
{
    Slot& s = slots_[e.index];
    if (!s.live || s.schedule != e.schedule)
        return; // stale: stopped, or listed again since
    if (!s.owner->is_active_and_enabled()) {
        free_slot(e.index);
        return;
    }
    s.running = true;
    bool done = false;
    try {
        done = poll(s.handle);
    } catch (...) {
        // Only a wait condition can throw here; it ends its routine.
        report_exception("wait condition of a routine on '" + s.owner->name() + "'", std::current_exception());
        s.stop_requested = true;
    }
    // Fetched again because the step may have started routines and so moved the slots.
    Slot& after = slots_[e.index];
    after.running = false;
    if (after.stop_requested) {
        free_slot(e.index);
    } else if (done) {
        report_error(after);
        free_slot(e.index);
    } else {
        // Also reached when nothing was resumed, such as a timed wait that is due in the frame it
        // began; its entry was taken out and must be put back.
        schedule(e.index);
    }
}

void RoutineScheduler::take_due(Heap& heap, double now, std::vector<Entry>& out)
{
    while (!heap.empty() && heap.top().until <= now + kSlack) {
        // Entries of stopped routines come out here too, once their deadline passes; process()
        // drops them.
        out.push_back(heap.top().entry);
        heap.pop();
    }
}

void RoutineScheduler::run(Pass pass)
{
    auto due = [](const Heap& h, double now) { return !h.empty() && h.top().until <= now + kSlack; };
    if (pass == Pass::Update ? polled_.empty() && !due(game_time_, clock_.time()) && !due(real_time_, clock_.unscaled_time())
                             : end_of_frame_.empty())
        return;
    pass_ = pass;
    std::vector<Entry> batch;
    if (pass == Pass::Update) {
        // Moving the list out lets routines that are listed during this pass collect in polled_
        // for a later one, without disturbing the batch being walked.
        batch = std::move(polled_);
        polled_.clear();
        take_due(game_time_, clock_.time(), batch);
        take_due(real_time_, clock_.unscaled_time(), batch);
    } else {
        batch = std::move(end_of_frame_);
        end_of_frame_.clear();
    }
    // Slot indices are reused and the batch mixes three sources, so only the serial gives the
    // start order.
    std::sort(batch.begin(), batch.end(), [this](const Entry& a, const Entry& b) {
        return slots_[a.index].serial < slots_[b.index].serial;
    });
    for (const Entry& e : batch)
        process(e);
    pass_ = Pass::Update;
}

} // namespace engine
