#include "app/frame_pacer.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr double kPeriod = 1.0 / 60.0;

TEST(FramePacer, WaitsForEachDeadlineWithoutDrifting)
{
    FramePacer pacer(kPeriod);
    EXPECT_EQ(pacer.wait(10.0), 0); // the first frame at once
    // A frame that took 5 ms waits out the rest of its period.
    EXPECT_NEAR(pacer.wait(10.005), kPeriod - 0.005, 1e-9);
    // A wait that overslept by 2 ms is taken off the next one, so frame k starts at 10 + k/60.
    EXPECT_NEAR(pacer.wait(10.0 + 2 * kPeriod - 0.004), 0.004, 1e-9);
    double now = 10.0 + 2 * kPeriod + 0.002;
    double waited = pacer.wait(now);
    EXPECT_NEAR(now + waited, 10.0 + 3 * kPeriod, 1e-9);
    // Over many frames of varying cost, starts stay on the grid.
    now = 10.0 + 3 * kPeriod;
    for (int k = 4; k < 600; ++k) {
        now += (k % 7) * 0.001;
        now += pacer.wait(now);
        ASSERT_NEAR(now, 10.0 + k * kPeriod, 1e-9) << k;
    }
}

TEST(FramePacer, ALateFrameCatchesUpAndAVeryLateOneStartsANewGrid)
{
    FramePacer pacer(kPeriod);
    pacer.wait(0);
    // Late by less than a period: no wait, and the next deadline is still on the grid.
    EXPECT_EQ(pacer.wait(kPeriod + 0.010), 0);
    EXPECT_NEAR(pacer.wait(kPeriod + 0.012), kPeriod - 0.012, 1e-9);
    // Half a second late: no burst of missed frames, the grid starts again from now.
    EXPECT_EQ(pacer.wait(0.6), 0);
    EXPECT_NEAR(pacer.wait(0.6 + 0.001), kPeriod - 0.001, 1e-9);
}

// `count` frames (by default two seconds of them) `frame_seconds` apart, from time 0.
Pacing choose(bool reported, double frame_seconds, int count = 0)
{
    if (count == 0)
        count = static_cast<int>(2 / frame_seconds);
    PacingChoice choice(reported);
    Pacing p = choice.pacing();
    for (int i = 0; i < count; ++i)
        p = choice.frame(i * frame_seconds);
    return p;
}

TEST(PacingChoice, TrustsVsyncOnlyWhenFramesComeAtADisplaysRate)
{
    const struct {
        bool reported;
        double frame_seconds;
        Pacing expected;
    } cases[] = {
        {false, 1.0 / 60, Pacing::Limiter},
        {false, 1.0 / 500, Pacing::Limiter},
        {true, 1.0 / 60, Pacing::Display},
        {true, 1.0 / 59.94, Pacing::Display},
        {true, 1.0 / 30, Pacing::Display}, // a slow screen is no reason to add waits
        {true, 1.0 / 86, Pacing::Limiter}, // reported, but frames outrun the display
        {true, 1.0 / 64, Pacing::Limiter}, // a virtual display's stand-in vblank
        {true, 1.0 / 144, Pacing::Limiter}, // a fast display: the app's rate is 60
        {true, 1.0 / 2000, Pacing::Limiter},
    };
    for (const auto& c : cases)
        EXPECT_EQ(choose(c.reported, c.frame_seconds), c.expected) << c.reported << " " << 1 / c.frame_seconds;
    // Nothing is decided from the first frames alone.
    EXPECT_EQ(choose(true, 1.0 / 60, 20), Pacing::Deciding);
}

TEST(PacingChoice, FramesThatSpeedUpLaterTurnTheLimiterOn)
{
    PacingChoice choice(true);
    double now = 0;
    for (int i = 0; i < 100; ++i, now += 1.0 / 60)
        choice.frame(now);
    ASSERT_EQ(choice.pacing(), Pacing::Display);
    for (int i = 0; i < 400; ++i, now += 1.0 / 400)
        choice.frame(now);
    EXPECT_EQ(choice.pacing(), Pacing::Limiter);
    for (int i = 0; i < 100; ++i, now += 1.0 / 60)
        choice.frame(now);
    EXPECT_EQ(choice.pacing(), Pacing::Limiter);
}

TEST(PacingChoice, TheLogLineNamesRendererAndPacing)
{
    EXPECT_EQ(pacing_description(Pacing::Display, false, false, "opengl", true), "renderer: opengl; pacing: the display's vsync");
    EXPECT_EQ(pacing_description(Pacing::Limiter, false, false, "opengl", true),
        "renderer: opengl; pacing: a frame limiter at 60 frames a second (vsync does not hold frames to 60 a second)");
    EXPECT_EQ(pacing_description(Pacing::Limiter, false, false, "software", false),
        "renderer: software; pacing: a frame limiter at 60 frames a second (no vsync)");
    EXPECT_EQ(pacing_description(Pacing::Limiter, true, false, "offscreen software", false),
        "renderer: offscreen software; pacing: a frame limiter at 60 frames a second");
    EXPECT_NE(pacing_description(Pacing::Limiter, true, true, "offscreen software", false).find("virtual 60 Hz clock"), std::string::npos);
}

} // namespace
