#pragma once
// A sound source on an object: plays its clip at a volume and pitch, once or looping. Pitch
// changes speed and tone together (by resampling), so a clip at pitch 2 plays in half its length.
// A source plays on real time: the game's time scale does not slow or pause it.
// Disabling the source (or its object) stops it; enabling it plays its clip from the start when
// play_on_awake is set, as a pooled one-shot player expects.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

enum class SourceState { Stopped, Playing, Paused };

class AudioSource : public Component {
public:
    const AudioClipPtr& clip() const { return clip_; }
    // A new clip stops what was playing.
    void set_clip(AudioClipPtr clip);

    float volume() const { return volume_; }
    // 0..1.
    void set_volume(float v);
    float pitch() const { return pitch_; }
    // Clamped to kMinPitch..kMaxPitch (NaN is 1); changing it while playing goes on from the
    // same point.
    void set_pitch(float p);
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 10.0f;
    bool loop = false;
    bool play_on_awake = false;

    // Plays the clip from its start (also when it is already playing).
    void play();
    void stop();
    // A paused source keeps its place; unpause goes on from there.
    void pause();
    void unpause();
    // Playing and not paused.
    bool is_playing() const { return state_ == SourceState::Playing; }
    SourceState state() const { return state_; }
    // Seconds into the clip.
    double time() const { return position_; }

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class Audio;
    // Moves the position on by `dt` seconds of real time; stops or wraps at the clip's end.
    void advance(double dt);
    void start_voice();
    void release_voice();

    AudioClipPtr clip_;
    float volume_ = 1;
    float pitch_ = 1;
    SourceState state_ = SourceState::Stopped;
    double position_ = 0;
    int channel_ = -1;
    bool voice_loops_ = false; // the channel loops the whole clip by itself
    bool registered_ = false;
};

} // namespace engine
