#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer_api.h"
#include "engine/core/object.h"
#include "engine/services/late_library.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

constexpr double kDt = 0.05;

// A mono 16-bit WAV file of a tone, as bytes.
std::vector<std::uint8_t> wav_bytes(double seconds, int rate = 22050)
{
    auto n = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::uint8_t> out;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    put32(36 + n * 2);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(static_cast<std::uint32_t>(rate));
    put32(static_cast<std::uint32_t>(rate) * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(n * 2);
    for (std::uint32_t i = 0; i < n; ++i)
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
    return out;
}

// Found from the content folder: a build with a compiler cache may name this file relative to the
// build folder, which is not where ctest runs the tests.
std::filesystem::path tone_file()
{
    return std::filesystem::path(STORYBOOK_TEST_FIXTURES_DIR) / "tone.ogg";
}

class AudioTest : public EngineTest {
protected:
    AudioSource& source(const AudioClipPtr& clip)
    {
        auto& s = eng().create_object("Source").add_component<AudioSource>();
        s.set_clip(clip);
        return s;
    }
    AudioClipPtr clip(double seconds)
    {
        auto c = AudioClip::load_bytes(wav_bytes(seconds), "tone");
        EXPECT_TRUE(c) << (c ? "" : c.error().message);
        return c ? *c : nullptr;
    }
    // Frames of kDt until `seconds` have passed.
    static int frames_for(double seconds) { return static_cast<int>(std::ceil(seconds / kDt - 1e-6)); }
    // Frames until the source stops, at most `limit`.
    int frames_until_stopped(AudioSource& s, int limit = 1000)
    {
        int n = 0;
        while (s.is_playing() && n < limit) {
            frames(1, kDt);
            ++n;
        }
        return n;
    }
};

TEST_F(AudioTest, ClipsKnowTheirLengthAndBadBytesAreRefused)
{
    auto c = clip(1.5);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->length(), 1.5, 1e-3);
    EXPECT_EQ(c->name(), "tone");

    std::vector<std::int16_t> samples(44100, 0); // one second of stereo at 22050
    auto made = AudioClip::from_samples(samples, 2, 22050);
    ASSERT_TRUE(made);
    EXPECT_NEAR((*made)->length(), 1.0, 1e-2);

    // Half a second of a tone, made with: sox -n -r 22050 -c 1 tone.ogg synth 0.5 sine 440 vol 0.3
    auto ogg = AudioClip::load_file(tone_file());
    ASSERT_TRUE(ogg) << ogg.error().message;
    EXPECT_NEAR((*ogg)->length(), 0.5, 1e-2);
    EXPECT_EQ((*ogg)->name(), "tone");

    std::vector<std::uint8_t> junk(100, 7);
    EXPECT_FALSE(AudioClip::load_bytes(junk));
    EXPECT_FALSE(AudioClip::load_file("/no/such/sound.ogg"));
    EXPECT_TRUE(eng().module<Audio>().is_open()) << "the dummy driver always opens";
}

// The first frame neither opens the device nor decodes a sound nobody plays yet; the frames after
// it decode them one a frame, and a sound played before that is decoded as it starts.
TEST_F(AudioTest, SoundFilesWaitForTheFramesAfterTheFirstUnlessPlayed)
{
    std::vector<AudioClipPtr> clips;
    for (int i = 0; i < 3; ++i) {
        auto clip = AudioClip::load_file(tone_file());
        ASSERT_TRUE(clip);
        clips.push_back(*clip);
    }
    frames(1);
    for (const auto& c : clips)
        EXPECT_FALSE(c->decoded());

    AudioSource& s = source(clips[2]);
    s.play();
    EXPECT_TRUE(s.is_playing()) << "heard at once";
    EXPECT_TRUE(clips[2]->decoded());
    EXPECT_FALSE(clips[1]->decoded());

    frames(1);
    EXPECT_TRUE(clips[0]->decoded());
    EXPECT_FALSE(clips[1]->decoded()) << "one a frame";
    frames(1);
    EXPECT_TRUE(clips[1]->decoded());
    EXPECT_NEAR(clips[1]->length(), 0.5, 1e-2);
}

// The device's probe waits for the second frame: a sound asked for sooner starts at once on the
// silent driver, and the second frame moves it to the device, from where it is.
TEST_F(AudioTest, SoundsBeforeTheSecondFrameMoveToTheDeviceWhereTheyAre)
{
    const std::string asked = SDL_GetHint(SDL_HINT_AUDIODRIVER) ? SDL_GetHint(SDL_HINT_AUDIODRIVER) : "";
    // Not a silent driver, and one that fails, so the move ends on the silent driver again.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    std::vector<std::string> lines;
    const int listener = add_log_listener([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    auto probed = [&] {
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("no sound device") != std::string::npos; });
    };
    Audio& audio = eng().module<Audio>();
    AudioSource& playing = source(clip(1.0));
    AudioSource& paused = source(clip(1.0));
    auto file = AudioClip::load_file(tone_file());
    ASSERT_TRUE(file);
    AudioSource& from_file = source(*file);
    playing.play();
    paused.play();
    paused.pause();
    from_file.play();
    EXPECT_TRUE(from_file.is_playing());
    EXPECT_EQ(audio.voices_in_use(), 2) << "a file's clip waits to be decoded until it can be heard";
    EXPECT_EQ(SDL_GetHint(SDL_HINT_AUDIODRIVER), std::string("no-such-driver")) << "the asked driver is kept";
    frames(1, kDt);
    EXPECT_EQ(probed(), 0) << "no probe before the first frame is drawn";
    EXPECT_FALSE((*file)->decoded());
    frames(1, kDt);
    EXPECT_EQ(probed(), 1);
    for (AudioSource* s : {&playing, &from_file}) {
        EXPECT_TRUE(s->is_playing());
        EXPECT_NEAR(s->time(), 2 * kDt, 1e-9);
    }
    EXPECT_TRUE((*file)->decoded());
    EXPECT_EQ(audio.voices_in_use(), 2) << "the paused one waits for unpause";
    paused.unpause();
    EXPECT_EQ(audio.voices_in_use(), 3);
    EXPECT_EQ(paused.time(), 0);
    // The file's clip ends on the engine's clock as any other: half a second after it started.
    EXPECT_EQ(frames_until_stopped(from_file), frames_for(0.5) - 2);
    remove_log_listener(listener);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, asked.empty() ? nullptr : asked.c_str(), SDL_HINT_OVERRIDE);
}

// A sound asked for while the mixer still loads on its thread does not wait for it: it plays
// unheard, its time running on, and gets its voice on the first frame after the load.
TEST_F(AudioTest, SoundsAskedForWhileTheMixerLoadsStartAfterIt)
{
    load_sound_in_background();
    if (sound_library().ready())
        GTEST_SKIP() << "the mixer was loaded already in this process";
    Audio& audio = eng().module<Audio>();
    auto file = AudioClip::load_file(tone_file());
    ASSERT_TRUE(file);
    AudioSource& s = source(*file);
    s.play();
    EXPECT_FALSE(sound_library().ready()) << "asking did not wait for the load";
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(audio.voices_in_use(), 0);
    EXPECT_FALSE(audio.device_opened());

    while (!sound_library().ready())
        std::this_thread::yield();
    ASSERT_NE(mixer(), nullptr) << sound_library().error();
    frames(1, kDt);
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(audio.voices_in_use(), 1);
    EXPECT_NEAR(s.time(), kDt, 1e-9);
}

TEST_F(AudioTest, PlayingEndsWhenTheClipHasPlayedOnTheEnginesClock)
{
    AudioSource& s = source(clip(1.0));
    frames(1, kDt);
    s.play();
    EXPECT_TRUE(s.is_playing());
    const double length = s.clip()->length();
    EXPECT_EQ(frames_until_stopped(s), frames_for(length));
    EXPECT_EQ(s.state(), SourceState::Stopped);

    // The time scale does not touch sound.
    eng().clock().set_time_scale(0);
    s.play();
    EXPECT_EQ(frames_until_stopped(s), frames_for(length));
}

TEST_F(AudioTest, PausedSourcesAreNotPlayingAndKeepTheirPlace)
{
    AudioSource& s = source(clip(1.0));
    frames(1, kDt);
    s.play();
    frames(6, kDt);
    s.pause();
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(s.state(), SourceState::Paused);
    frames(40, kDt);
    EXPECT_NEAR(s.time(), 0.3, 1e-6);
    s.unpause();
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(frames_until_stopped(s), frames_for(s.clip()->length() - 0.3));

    s.play();
    s.stop();
    EXPECT_FALSE(s.is_playing());
    s.unpause(); // nothing to go on with
    EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioTest, PitchChangesThePlayedDuration)
{
    AudioSource& fast = source(clip(1.0));
    AudioSource& slow = source(fast.clip());
    fast.set_pitch(2);
    slow.set_pitch(0.5f);
    frames(1, kDt);
    fast.play();
    slow.play();
    const double length = fast.clip()->length();
    int fast_frames = frames_until_stopped(fast);
    EXPECT_EQ(fast_frames, frames_for(length / 2));
    EXPECT_TRUE(slow.is_playing());
    EXPECT_EQ(fast_frames + frames_until_stopped(slow), frames_for(length / 0.5));

    // Changed half way, the rest plays at the new pitch.
    AudioSource& s = source(fast.clip());
    frames(1, kDt);
    s.play();
    frames(10, kDt);
    s.set_pitch(2.5f);
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(frames_until_stopped(s), frames_for((length - 0.5) / 2.5));
}

TEST_F(AudioTest, PitchStaysInItsRange)
{
    AudioSource& s = source(clip(0.5));
    const struct {
        float asked;
        float kept;
    } cases[] = {
        {1e20f, AudioSource::kMaxPitch},
        {std::numeric_limits<float>::infinity(), AudioSource::kMaxPitch},
        {-5, AudioSource::kMinPitch},
        {0, AudioSource::kMinPitch},
        {std::numeric_limits<float>::quiet_NaN(), 1},
        {3, 3},
    };
    for (const auto& c : cases) {
        s.set_pitch(c.asked);
        EXPECT_EQ(s.pitch(), c.kept) << c.asked;
    }
    // Even at the top of the range the clip plays, faster, and ends.
    s.set_pitch(1e20f);
    frames(1, kDt);
    s.play();
    EXPECT_EQ(frames_until_stopped(s), frames_for(s.clip()->length() / AudioSource::kMaxPitch));
}

TEST_F(AudioTest, LoopingEnablingAndManyVoices)
{
    AudioSource& looped = source(clip(0.2));
    looped.loop = true;
    frames(1, kDt);
    looped.play();
    frames(30, kDt);
    EXPECT_TRUE(looped.is_playing());
    EXPECT_LT(looped.time(), 0.2);

    // A pooled player: plays whenever its object comes on, stops when it goes off.
    Object& pooled = eng().create_object("Pooled");
    pooled.set_active(false);
    auto& p = pooled.add_component<AudioSource>();
    p.set_clip(looped.clip());
    p.play_on_awake = true;
    pooled.set_active(true);
    EXPECT_TRUE(p.is_playing());
    pooled.set_active(false);
    EXPECT_FALSE(p.is_playing());

    std::vector<AudioSource*> many;
    for (int i = 0; i < 48; ++i) {
        many.push_back(&source(looped.clip()));
        many.back()->loop = true;
    }
    frames(1, kDt);
    for (auto* s : many)
        s->play();
    EXPECT_GE(eng().module<Audio>().voices_in_use(), 48);
}

} // namespace
