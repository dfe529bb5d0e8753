#include "engine/render/sdl_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using namespace engine;

namespace {

class WindowFocusTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        EngineTest::TearDown();
    }
    static void window_event(SDL_WindowEventID id)
    {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = static_cast<Uint8>(id);
        SDL_PushEvent(&ev);
    }
};

TEST_F(WindowFocusTest, LosingFocusSendsTheAppToTheBackgroundLikeMinimising)
{
    struct Case {
        const char* name;
        std::vector<SDL_WindowEventID> events;
        bool background;
    };
    const std::vector<Case> cases = {
        {"focus lost", {SDL_WINDOWEVENT_FOCUS_LOST}, true},
        {"focus back", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, false},
        {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, true},
        {"restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, false},
        // Redrawn while another window has the focus: still in the background.
        {"exposed without focus", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_EXPOSED}, true},
        {"restored without focus", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, true},
        {"restored and focused", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventPump pump;
        for (auto id : c.events)
            window_event(id);
        // Every event is already queued, so even the waiting pump returns.
        EXPECT_FALSE(pump.pump(eng(), c.background ? WhileHidden::Run : WhileHidden::Wait).quit);
        EXPECT_EQ(pump.hidden(), c.background);
    }
}

} // namespace
