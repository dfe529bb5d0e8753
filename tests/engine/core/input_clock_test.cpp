/*
 * Feeds input events and time steps into the engine and checks what its input state, clock and
 * random source report. Events are queued between frames and show once the next frame runs, so a
 * check holds for the frame just stepped. The clock test sums its steps from start to end, so
 * changing one step shifts the totals checked later.
 */
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class InputTest : public EngineTest {};

TEST_F(InputTest, ScriptedTapIsDownThenUpInSeparateFrames)
{
    eng().input().tap({100, 200});
    frames(1);
    Input& in = eng().input();
    EXPECT_TRUE(in.get_pointer_down());
    EXPECT_TRUE(in.get_pointer());
    EXPECT_EQ(in.pointer_position(), (Vec2{100, 200}));
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    // The ended touch is still listed in the frame of the release and leaves the list one frame
    // later.
    frames(1);
    EXPECT_FALSE(in.get_pointer_down());
    EXPECT_TRUE(in.get_pointer_up());
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    frames(1);
    EXPECT_FALSE(in.get_pointer_up());
    EXPECT_EQ(in.touch_count(), 0);
}

TEST_F(InputTest, KeysAndTextPerFrame)
{
    Input& in = eng().input();
    in.press_key(Key::Escape);
    in.type_text("سلام");
    frames(1);
    EXPECT_TRUE(in.get_key_down(Key::Escape));
    EXPECT_TRUE(in.get_key(Key::Escape));
    EXPECT_FALSE(in.get_key_down(Key::Space));
    EXPECT_EQ(in.text_typed(), "سلام");
    frames(1);
    EXPECT_FALSE(in.get_key_down(Key::Escape));
    EXPECT_TRUE(in.get_key_up(Key::Escape));
    EXPECT_EQ(in.text_typed(), "");

    // A press and release that arrive together still give a down frame and an up frame.
    in.push({.kind = InputEvent::Kind::KeyDown, .key = Key::Down});
    in.push({.kind = InputEvent::Kind::KeyUp, .key = Key::Down});
    frames(1);
    EXPECT_TRUE(in.get_key_down(Key::Down));
    frames(1);
    EXPECT_TRUE(in.get_key_up(Key::Down));
}

TEST_F(InputTest, ClocksAdvanceWithScaleAndAbsence)
{
    Clock& c = eng().clock();
    frames(10, 0.1);
    EXPECT_EQ(c.frame_count(), 10);
    EXPECT_NEAR(c.time(), 1.0, 1e-9);
    c.set_time_scale(0.5);
    frames(1, 0.1);
    EXPECT_NEAR(c.delta_time(), 0.05, 1e-12);
    EXPECT_NEAR(c.unscaled_delta_time(), 0.1, 1e-12);
    c.set_time_scale(0);
    frames(1, 0.1);
    EXPECT_EQ(c.delta_time(), 0.0);
    c.set_time_scale(1);

    // Time spent in the background lands in the next frame's real delta.
    eng().skip_real_time(30);
    frames(1, 0.1);
    EXPECT_NEAR(c.unscaled_delta_time(), 30.1, 1e-9);
    // Thirteen steps of 0.1 make 1.3, and the 30 skipped bring it to 31.3; the half and zero time
    // scales do not shorten real time.
    EXPECT_NEAR(c.realtime_since_startup(), 31.3, 1e-9);
}

TEST_F(InputTest, SeededRandomRepeats)
{
    Random a(7);
    Random b(7);
    for (int i = 0; i < 100; ++i) {
        int x = a.range(0, 10);
        EXPECT_EQ(x, b.range(0, 10));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 10);
        // A float draw between the integer ones shows that both generators stay in step across
        // kinds of draw.
        float f = a.range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.range(-1.0f, 1.0f));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    // The upper bound of an integer range is exclusive, so 5 to 5 is empty and gives the lower
    // bound.
    EXPECT_EQ(a.range(5, 5), 5);
}

} // namespace
