/*
 * Works only from the times passed in; it neither reads a clock nor sleeps, which is left to the
 * caller.
 */
#include "app/frame_pacer.h"

#include <algorithm>

double FramePacer::wait(double now)
{
    if (!started_ || now > next_ + period_) {
        started_ = true;
        next_ = now + period_;
        return 0;
    }
    const double until = std::max(0.0, next_ - now);
    // Stepping from the deadline, not from now, keeps the grid: with period 10 and a start at 100,
    // a call at 103 waits 7 and one at 112 waits 8.
    next_ += period_;
    return until;
}

Pacing PacingChoice::frame(double now)
{
    if (pacing_ == Pacing::Limiter)
        return pacing_;
    if (skipped_ < kSkippedFrames) {
        ++skipped_;
        return pacing_;
    }
    if (span_frames_ < 0) {
        span_frames_ = 0;
        span_start_ = now;
        return pacing_;
    }
    ++span_frames_;
    const double elapsed = now - span_start_;
    if (elapsed < kSpanSeconds)
        return pacing_;
    // 32 frames in 0.5 s make 64 a second and turn the limiter on; 30 make 60 and leave the
    // display in charge.
    pacing_ = span_frames_ / elapsed > kMostDisplayRate ? Pacing::Limiter : Pacing::Display;
    span_frames_ = 0;
    span_start_ = now;
    return pacing_;
}

std::string pacing_description(Pacing pacing, bool headless, bool fixed_frames, const std::string& renderer, bool vsync_reported)
{
    std::string line = "renderer: " + renderer + "; pacing: ";
    if (headless && fixed_frames)
        return line + "none, frames run back to back on a virtual 60 Hz clock";
    if (pacing == Pacing::Display)
        return line + "the display's vsync";
    if (headless)
        return line + "a frame limiter at 60 frames a second";
    return line + "a frame limiter at 60 frames a second" + (vsync_reported ? " (vsync does not hold frames to 60 a second)" : " (no vsync)");
}
