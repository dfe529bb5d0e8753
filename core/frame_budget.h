#pragma once
// Work spread over frames by the main thread's time rather than by a count: a slice goes on
// until it has used its share of this frame, then the work waits for the next frame. Not for
// work that must finish in the frame it starts in.
//
//     Slice slice(ZomiqRequests::syncBudget);
//     while (more() && !slice.over())
//         do_one();
//
// The time is the main thread's CPU time, which a busy machine does not inflate. Tests give the
// budget a clock that counts its readings, so that a slice is a fixed number of steps and a run
// on the virtual clock goes the same way every time.

#include <chrono>
#include <cstdint>
#include <functional>

struct SliceBudget {
    using Clock = std::function<std::chrono::nanoseconds()>;
    // The share of one frame.
    std::chrono::nanoseconds per_frame = std::chrono::microseconds(2000);
    // Read once every `stride` steps: reading the thread's CPU time is a system call, dearer
    // than the smallest steps.
    int stride = 8;
    Clock clock = thread_cpu_time;

    // CPU time used by the calling thread.
    static std::chrono::nanoseconds thread_cpu_time();
};

class Slice {
public:
    explicit Slice(const SliceBudget& budget) : budget_(&budget), start_(budget.clock()) {}
    // True once the slice has used its share; the step about to run then waits for the next frame.
    bool over()
    {
        if (++steps_ < budget_->stride)
            return false;
        steps_ = 0;
        return budget_->clock() - start_ >= budget_->per_frame;
    }
    // Time used so far.
    std::chrono::nanoseconds used() const { return budget_->clock() - start_; }

private:
    const SliceBudget* budget_;
    std::chrono::nanoseconds start_;
    int steps_ = 0;
};
