/*
 * Steps game and real time together, taking negative steps as zero.
 */
#include "engine/core/clock.h"

namespace engine {

void Clock::advance(double real_dt)
{
    if (real_dt < 0)
        real_dt = 0;
    ++frame_count_;
    unscaled_delta_time_ = real_dt;
    unscaled_time_ += real_dt;
    delta_time_ = real_dt * time_scale_;
    time_ += delta_time_;
    // The first frame seeds the average; later, 0.020 smoothed and 0.030 new give 0.022.
    smooth_delta_time_ = frame_count_ == 1 ? delta_time_ : smooth_delta_time_ * 0.8 + delta_time_ * 0.2;
}

} // namespace engine
