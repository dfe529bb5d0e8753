#pragma once
// The engine's clocks. Game time is scaled by the time scale (0 stops it); real time is not.
// The loop advances them once per frame, from the window's clock or, in tests, a virtual one.

#include <cstdint>

namespace engine {

class Clock {
public:
    // Game time: seconds since start, scaled.
    double time() const { return time_; }
    // Real time: seconds since start, unscaled.
    double unscaled_time() const { return unscaled_time_; }
    double realtime_since_startup() const { return unscaled_time_; }
    double delta_time() const { return delta_time_; }
    double unscaled_delta_time() const { return unscaled_delta_time_; }
    // An exponentially smoothed delta_time, for readouts that should not flicker.
    double smooth_delta_time() const { return smooth_delta_time_; }
    double fixed_delta_time() const { return fixed_delta_time_; }
    void set_fixed_delta_time(double dt) { fixed_delta_time_ = dt > 0 ? dt : fixed_delta_time_; }
    double time_scale() const { return time_scale_; }
    // Negative scales are treated as 0.
    void set_time_scale(double s) { time_scale_ = s > 0 ? s : 0; }
    std::int64_t frame_count() const { return frame_count_; }

    // Starts a new frame that spans `real_dt` seconds of real time.
    void advance(double real_dt);

private:
    double time_ = 0;
    double unscaled_time_ = 0;
    double delta_time_ = 0;
    double unscaled_delta_time_ = 0;
    double smooth_delta_time_ = 0;
    double fixed_delta_time_ = 0.02;
    double time_scale_ = 1;
    std::int64_t frame_count_ = 0;
};

} // namespace engine
