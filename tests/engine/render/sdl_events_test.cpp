/*
 * Pushes hand-made SDL events into SDL's own queue, lets the pump carry them to the engine, and
 * checks what the engine's input reports after a frame. Each step runs in that order: push, pump,
 * frame, then assert. The queue belongs to the process, not to a test, so the fixture empties it
 * before a test begins.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/sdl_events.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class EventPumpTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Events still queued, such as those from starting video, would otherwise arrive in the
        // first pump.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The expected positions below rest on this size.
        eng().set_screen_size({200, 100});
    }
    void TearDown() override
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        EngineTest::TearDown();
    }
    static void finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.fingerId = id;
        ev.tfinger.x = x;
        ev.tfinger.y = y;
        SDL_PushEvent(&ev);
    }
    // Pumps what SDL holds and runs a frame that applies it.
    void pump_frame()
    {
        pump.pump(eng(), WhileHidden::Run);
        frames(1);
    }
    // Kept across the pumps of one test; gtest builds a new fixture, and so a new pump, for the
    // next.
    EventPump pump;
};

TEST_F(EventPumpTest, FirstFingerIsThePointerAndOthersAreTouches)
{
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    // SDL's own mouse copy of the finger is not a second press.
    SDL_Event synthetic{};
    synthetic.type = SDL_MOUSEBUTTONDOWN;
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    synthetic.button.button = SDL_BUTTON_LEFT;
    // Far from the finger, so a press taken from this copy would also move the pointer.
    synthetic.button.x = 150;
    synthetic.button.y = 10;
    SDL_PushEvent(&synthetic);
    pump_frame();
    Input& in = eng().input();
    EXPECT_TRUE(in.get_pointer_down());
    // x is 0.25 * 200 = 50; y is (1 - 0.25) * 100 = 75.
    EXPECT_EQ(in.pointer_position(), (Vec2{50, 75})) << "fractions of the window, y turned up";

    finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
    pump_frame();
    ASSERT_EQ(in.touch_count(), 2);
    // The id is not SDL's finger id, which is 9 here.
    EXPECT_EQ(in.touch(1).id, 1);
    EXPECT_EQ(in.touch(1).phase, TouchPhase::Began);
    EXPECT_EQ(in.touch(1).position, (Vec2{100, 50}));

    finger(SDL_FINGERMOTION, 9, 0.75f, 0.5f);
    finger(SDL_FINGERUP, 7, 0.25f, 0.25f);
    pump_frame();
    EXPECT_TRUE(in.get_pointer_up());
    EXPECT_EQ(in.touch(1).position, (Vec2{150, 50}));

    // With the first finger up, the next one down drives the pointer again.
    finger(SDL_FINGERUP, 9, 0.75f, 0.5f);
    pump_frame();
    finger(SDL_FINGERDOWN, 11, 0.1f, 0.9f);
    pump_frame();
    EXPECT_TRUE(in.get_pointer_down());
    EXPECT_EQ(in.touch_count(), 1);
}

TEST_F(EventPumpTest, WheelAndInputMethodEventsReachTheInput)
{
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = -2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&wheel);
    // SDL_PushEvent copies the event, so the same variable can be changed and pushed again.
    wheel.wheel.preciseY = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_PushEvent(&wheel);
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    SDL_strlcpy(edit.edit.text, "ni", sizeof(edit.edit.text));
    edit.edit.start = 1;
    SDL_PushEvent(&edit);
    pump_frame();
    // -2 as given, then 1 flipped to -1: both in one frame add up to -3.
    EXPECT_EQ(eng().input().scroll_delta(), (Vec2{0, -3})) << "a flipped wheel counts the other way";
    EXPECT_EQ(eng().input().composition(), "ni");
    EXPECT_EQ(eng().input().composition_cursor(), 1);
    frames(1);
    EXPECT_EQ(eng().input().scroll_delta(), (Vec2{0, 0})) << "steps count in their frame only";
    EXPECT_EQ(eng().input().composition(), "ni") << "a composition stays until it is typed";
}

} // namespace
