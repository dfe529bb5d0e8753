#pragma once
// The audio module: opens the sound device through SDL2_mixer (falling back to SDL's silent
// dummy driver when there is none, never failing), gives playing sources their mixing channels
// (64, so at least 48 voices sound at once) and advances every source's position on the engine's
// real-time clock each frame. Sources therefore stop on the engine's clock, not the device's: a
// test on the virtual clock sees a clip end exactly when its length (over its pitch) has passed.
//
// The device opens when a sound first needs it or in the second frame, whichever comes first, so
// that the driver's probe (about 100 ms on a machine without a sound card) never holds up the
// first frame: a sound needed before the second frame starts on SDL's silent driver, which opens
// at once in the same format, and the second frame moves whatever sounds to the real device,
// each from where it is. As nothing is heard on that stand-in, a clip started there is decoded
// only when it moves. Clips of files still to be decoded are decoded one a frame from the
// second frame on.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/engine.h"

struct Mix_Chunk;

namespace engine {

class AudioClip;
class AudioSource;

// Whether a channel plays its clip once or over and over.
enum class Looping { Once, Repeat };

class Audio : public Module {
public:
    explicit Audio(Engine& engine);
    ~Audio() override;

    void on_phase(Phase phase) override;

    // The mixer's format: samples per second and channels (16-bit samples). Each opens the device
    // when it is not open yet.
    int frequency()
    {
        open_device_once();
        return frequency_;
    }
    int channels()
    {
        open_device_once();
        return channels_;
    }
    bool silent()
    {
        open_device_once();
        return silent_;
    }
    // False only when not even the silent driver could start; clips then fail to load.
    bool is_open()
    {
        open_device_once();
        return open_;
    }
    // A clip to decode over the coming frames, unless something needs it sooner.
    void decode_later(const std::shared_ptr<AudioClip>& clip) { to_decode_.push_back(clip); }
    static constexpr int kVoices = 64;
    // Channels sounding now.
    int voices_in_use() const;

    // The app in the background (its window hidden, minimised or without the focus): every sound
    // pauses where it is, sources stand still, and on return each goes on from where it was (a
    // source paused by its own pause() stays paused). The event pump calls this.
    void set_in_background(bool on);
    bool in_background() const { return background_; }
    // For the process's own exit: the destructor then silences every channel and leaves the
    // device to the process's end instead of closing it, as closing waits on the device's thread
    // (about two of its buffers, 50 ms and more). The caller then quits SDL's other subsystems
    // but not sound (SDL_Quit would close the device after all); no later Audio in the process
    // can open the device again.
    void leave_device_open_at_exit() { close_at_exit_ = false; }
    // Whether the device is open now (without opening it).
    bool device_opened() const { return open_; }
    // Open on the silent stand-in until the second frame, or not open yet because the mixer
    // still loads on its thread: either way what plays is not heard, and its time runs on.
    bool on_stand_in() const { return stand_in_ || waiting_for_library_; }
    // Real time spent away that the next frame's delta still counts (the pump waited through it):
    // sources leave it out, as their sound did not play meanwhile.
    void skip_time_away(double seconds) { time_away_ += seconds > 0 ? seconds : 0; }

private:
    friend class AudioSource;
    friend class AudioClip;

    // Starts the clip at `offset` seconds (of clip time) at `pitch` on a free channel; returns the
    // channel, or -1 when all are busy (the source then plays unheard).
    int start(const std::shared_ptr<AudioClip>& clip, double offset, float pitch, float volume, Looping looping);
    void stop(int channel);
    void pause(int channel);
    void resume(int channel);
    void set_volume(int channel, float volume);
    void add_source(AudioSource& s) { sources_.push_back(&s); }
    void remove_source(AudioSource& s) { std::erase(sources_, &s); }
    // The clip's bytes at a pitch (resampled once per pitch step and kept).
    std::shared_ptr<const std::vector<std::uint8_t>> pitched(const std::shared_ptr<AudioClip>& clip, float pitch);

    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const;
    };
    struct Voice {
        bool busy = false;
        bool paused = false; // by its source, not by the background
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
        std::shared_ptr<const std::vector<std::uint8_t>> bytes; // what the chunk points into
    };

    void open_device_once();
    // Closes the stand-in silent driver and opens the real device, moving the sounding sources.
    void move_to_real_device();

    Engine& engine_;
    bool tried_ = false;
    int frames_ = 0;
    std::vector<std::weak_ptr<AudioClip>> to_decode_;
    bool open_ = false;
    bool stand_in_ = false; // open on the silent driver until the second frame
    // A source started while the mixer loaded on its thread: its voice starts once it is loaded.
    bool waiting_for_library_ = false;
    bool silent_ = false;
    int frequency_ = 44100;
    int channels_ = 2;
    std::vector<Voice> voices_;
    std::vector<AudioSource*> sources_;
    // Resampled clips by (clip, pitch in hundredths); dropped when they grow past a budget.
    std::map<std::pair<std::uint64_t, int>, std::shared_ptr<const std::vector<std::uint8_t>>> pitch_cache_;
    std::size_t pitch_cache_bytes_ = 0;
    bool background_ = false;
    double time_away_ = 0;
    bool close_at_exit_ = true;
};

} // namespace engine
