#pragma once
// How the app's loop keeps to 60 frames a second when nothing else paces it.

#include <string>

// Keeps frame starts on a grid of deadlines one period apart, so that waits that end a little
// late or early do not drift the rate. A frame that starts more than a period late starts a new
// grid rather than running the missed frames back to back.
class FramePacer {
public:
    explicit FramePacer(double period) : period_(period) {}
    // Seconds to wait, from `now` (seconds on any steady clock), before the next frame starts.
    // The first frame starts at once.
    double wait(double now);

private:
    double period_;
    double next_ = 0;
    bool started_ = false;
};

// What paces a window's frames: the display, when the renderer asked for vsync and frames do
// come at about 60 a second, or the frame limiter. Vsync that is reported but not in effect (no
// vblank on some drivers) shows as frames coming much faster; a virtual display's stand-in
// vblank (Xvfb's runs at about 64 Hz) or a fast display shows as frames coming faster than the
// app's 60. Frames are timed in spans of half a second: the first span decides, and a later
// span that runs too fast still turns the limiter on (a light screen after a heavy one).
enum class Pacing { Deciding, Display, Limiter };

class PacingChoice {
public:
    explicit PacingChoice(bool vsync_reported) : pacing_(vsync_reported ? Pacing::Deciding : Pacing::Limiter) {}
    // Called as each frame starts. Once Limiter, always Limiter.
    Pacing frame(double now);
    Pacing pacing() const { return pacing_; }

    // The first few frames (which load the scene) are not timed.
    static constexpr int kSkippedFrames = 10;
    static constexpr double kSpanSeconds = 0.5;
    // Above this many frames a second the display is not pacing them at 60 (a 59.94 or 60 Hz
    // display stays well below it).
    static constexpr double kMostDisplayRate = 62;

private:
    Pacing pacing_;
    int skipped_ = 0;
    int span_frames_ = -1; // frames since the span began; -1 before the first span
    double span_start_ = 0;
};

// The log's line on pacing: which renderer draws and what paces it.
std::string pacing_description(Pacing pacing, bool headless, bool fixed_frames, const std::string& renderer, bool vsync_reported);
