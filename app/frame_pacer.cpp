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
    next_ += period_;
    return until;
}

Pacing PacingChoice::frame(double now)
{
    if (pacing_ != Pacing::Deciding)
        return pacing_;
    ++frames_;
    if (frames_ <= kSkippedFrames) {
        first_ = now;
        return pacing_;
    }
    const double elapsed = now - first_;
    if (elapsed < kTimedSeconds)
        return pacing_;
    const double rate = (frames_ - kSkippedFrames) / elapsed;
    pacing_ = rate > kMostDisplayRate ? Pacing::Limiter : Pacing::Display;
    return pacing_;
}

std::string pacing_description(Pacing pacing, bool headless, bool fixed_frames, const std::string& renderer)
{
    std::string line = "renderer: " + renderer + "; pacing: ";
    if (headless && fixed_frames)
        return line + "none, frames run back to back on a virtual 60 Hz clock";
    if (pacing == Pacing::Display)
        return line + "the display's vsync";
    return line + "a frame limiter at 60 frames a second" + (headless ? "" : " (vsync is not in effect)");
}
