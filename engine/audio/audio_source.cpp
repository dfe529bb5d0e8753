#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

Audio& audio() { return Engine::current().module<Audio>(); }

// A clip is over once its end is within a microsecond, as frame times add up with rounding.
constexpr double kSlack = 1e-6;

} // namespace

void AudioSource::awake()
{
    audio().add_source(*this);
    registered_ = true;
}

void AudioSource::on_enable()
{
    if (play_on_awake && clip_)
        play();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::on_destroy()
{
    stop();
    if (registered_)
        audio().remove_source(*this);
    registered_ = false;
}

void AudioSource::set_clip(AudioClipPtr clip)
{
    stop();
    clip_ = std::move(clip);
}

void AudioSource::set_volume(float v)
{
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (channel_ >= 0)
        audio().set_volume(channel_, volume_);
}

void AudioSource::set_pitch(float p)
{
    // Beyond a few octaves either way a clip is no longer a sound; the range also keeps the
    // resampler's arithmetic finite.
    p = std::isnan(p) ? 1.0f : std::clamp(p, kMinPitch, kMaxPitch);
    if (p == pitch_)
        return;
    pitch_ = p;
    // The sound goes on from where it is, resampled for the new pitch; a paused source picks the
    // new pitch up when it goes on.
    if (state_ == SourceState::Playing) {
        release_voice();
        start_voice();
    } else if (state_ == SourceState::Paused) {
        release_voice();
    }
}

void AudioSource::play()
{
    if (!clip_)
        return;
    if (!is_active_and_enabled()) {
        log_warning("cannot play the sound source on '" + name() + "': it is not enabled");
        return;
    }
    release_voice();
    position_ = 0;
    state_ = SourceState::Playing;
    start_voice();
}

void AudioSource::stop()
{
    release_voice();
    state_ = SourceState::Stopped;
    position_ = 0;
}

void AudioSource::pause()
{
    if (state_ != SourceState::Playing)
        return;
    state_ = SourceState::Paused;
    if (channel_ >= 0)
        audio().pause(channel_);
}

void AudioSource::unpause()
{
    if (state_ != SourceState::Paused)
        return;
    state_ = SourceState::Playing;
    if (channel_ >= 0)
        audio().resume(channel_);
    else
        start_voice();
}

void AudioSource::start_voice()
{
    channel_ = audio().start(clip_, position_, pitch_, volume_, loop ? Looping::Repeat : Looping::Once);
    voice_loops_ = loop && position_ == 0;
}

void AudioSource::release_voice()
{
    if (channel_ >= 0)
        audio().stop(channel_);
    channel_ = -1;
    voice_loops_ = false;
}

void AudioSource::advance(double dt)
{
    if (state_ != SourceState::Playing || !clip_)
        return;
    // Before the second frame a clip may wait to be decoded until it moves to the device; its
    // end is looked at from then on.
    if (!clip_->decoded() && audio().on_stand_in()) {
        position_ += dt * pitch_;
        return;
    }
    double length = clip_->length();
    position_ += dt * pitch_;
    if (position_ + kSlack < length)
        return;
    if (!loop || length <= 0) {
        stop();
        return;
    }
    position_ = std::fmod(position_, length);
    if (position_ + kSlack >= length)
        position_ = 0;
    // A voice that started mid-clip played only the rest; start it again from the wrap point.
    if (!voice_loops_) {
        release_voice();
        start_voice();
    }
}

} // namespace engine
