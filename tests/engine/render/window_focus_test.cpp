/*
 * Pushes window events onto SDL's queue, lets an EventPump handle them, and checks whether the app
 * then counts as being in the background and what that does to sound. The sound tests play a
 * silent WAV built in memory and advance the engine by fixed steps, so the expected play times are
 * exact sums of those steps. The mixer itself runs on real time, which is why its state is checked
 * through its count of paused channels and not through its position.
 */
#include "engine/render/sdl_events.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

#include "support/engine_fixture.h"

using namespace engine;

namespace {

class WindowFocusTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Events left over from start-up or an earlier test would otherwise be handled by the pump
        // along with the test's own.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        // SDL counts the users of a subsystem, so this gives back just the one start made in
        // SetUp.
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        EngineTest::TearDown();
    }
    static void window_event(SDL_WindowEventID id)
    {
        // Zeroed, so the window id and data fields are 0. SDL copies the event into its queue, so
        // a local variable will do.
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
    // Focus and visibility are tracked apart, and the app is in front only when both are back. In
    // "restored without focus" the restore undoes the minimising, but the lost focus still keeps
    // the app in the background.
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
        // A new pump for each case, so no hidden state carries over from the one before.
        EventPump pump;
        for (auto id : c.events)
            window_event(id);
        // Every event is already queued, so even the waiting pump returns.
        EXPECT_FALSE(pump.pump(eng(), c.background ? WhileHidden::Run : WhileHidden::Wait).quit);
        EXPECT_EQ(pump.hidden(), c.background);
    }
}

// A mono 16-bit WAV of silence, `seconds` long.
std::vector<std::uint8_t> quiet_wav(double seconds)
{
    const int rate = 22050;
    // 30 seconds make 661500 samples, and at two bytes each 1323000 bytes of data.
    const auto n = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::uint8_t> out;
    // Writes the lowest byte first, as WAV requires: put(22050, 4) gives 22 56 00 00 in hex.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size counts everything after this field: 4 bytes for the WAVE tag, 24 for the
    // format chunk, 8 for the data header, then the samples.
    put(36 + n * 2, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    // Format 1 is plain PCM; the next field is the channel count.
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    // Bytes per second, then bytes per sample frame, then bits per sample. These have to agree
    // with each other and with the two bytes per sample used in the sizes.
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(n * 2, 4);
    for (std::uint32_t i = 0; i < n * 2; ++i)
        out.push_back(0);
    return out;
}

TEST_F(WindowFocusTest, SoundPausesWhileTheWindowIsAwayAndGoesOnWhereItWas)
{
    // Long enough that the mixer, which plays on real time, is still at it when the test ends.
    auto clip = AudioClip::load_bytes(quiet_wav(30), "quiet");
    ASSERT_TRUE(clip) << clip.error().message;
    auto& narration = eng().create_object("Narration").add_component<AudioSource>();
    auto& held = eng().create_object("Held").add_component<AudioSource>();
    narration.set_clip(*clip);
    held.set_clip(*clip);
    frames(1);
    narration.play();
    held.play();
    held.pause();
    frames(10, 0.05);
    ASSERT_NEAR(narration.time(), 0.5, 1e-6);
    // With -1, SDL_mixer returns the number of paused channels: only held so far, and narration as
    // well while the window is away.
    ASSERT_EQ(Mix_Paused(-1), 1);

    struct Case {
        const char* name;
        SDL_WindowEventID away;
        SDL_WindowEventID back;
    };
    const std::vector<Case> cases = {
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
        {"hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
        {"without the focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
    };
    // One pump serves all the cases, so each return has to undo its departure completely before
    // the next case starts.
    EventPump pump;
    Audio& audio = eng().module<Audio>();
    double at = narration.time();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window_event(c.away);
        pump.pump(eng(), WhileHidden::Run);
        EXPECT_TRUE(audio.in_background());
        EXPECT_EQ(Mix_Paused(-1), 2);
        // A headless run goes on stepping while away: the sound stands still.
        frames(20, 0.05);
        EXPECT_NEAR(narration.time(), at, 1e-6);
        // Only the mixer's channel is paused. The source still reports Playing, so game code sees
        // no difference from a pause it never asked for.
        EXPECT_EQ(narration.state(), SourceState::Playing);

        window_event(c.back);
        pump.pump(eng(), WhileHidden::Run);
        EXPECT_FALSE(audio.in_background());
        EXPECT_EQ(Mix_Paused(-1), 1) << "the source paused on its own stays paused";
        frames(4, 0.05);
        // Four steps of 0.05 after the return, and none of the 20 steps spent away: the time goes
        // 0.5, 0.7, 0.9, 1.1 over the cases.
        EXPECT_NEAR(narration.time(), at + 0.2, 1e-6);
        at = narration.time();
    }
    EXPECT_EQ(held.state(), SourceState::Paused);
    EXPECT_NEAR(held.time(), 0, 1e-6);
}

TEST_F(WindowFocusTest, TheTimeAwayInTheNextFramesDeltaDoesNotMoveTheSoundOn)
{
    auto clip = AudioClip::load_bytes(quiet_wav(30), "quiet");
    ASSERT_TRUE(clip) << clip.error().message;
    auto& narration = eng().create_object("Narration").add_component<AudioSource>();
    narration.set_clip(*clip);
    frames(1);
    narration.play();
    frames(10, 0.05);
    // As the pump reports a wait of 5 s that the app's next delta counts.
    eng().module<Audio>().skip_time_away(5);
    // The next frame's delta becomes 5.05 s, and the audio has been told to leave 5 of them out:
    // 0.5 + 0.05 = 0.55, where counting them would give 5.55.
    eng().skip_real_time(5);
    frames(1, 0.05);
    EXPECT_NEAR(narration.time(), 0.55, 1e-6);
    EXPECT_TRUE(narration.is_playing());
}

} // namespace
