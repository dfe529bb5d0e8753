/*
 * Keeps one sound player across scenes: awake() claims the shared instance or destroys the
 * newcomer, and start() begins the music in the "start" scene only.
 */
#include "book/audio_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace {
constexpr float kMusicVolume = 0.6f;
}

void AudioManager::awake()
{
    if (instance && instance.get() != this) {
        engine::destroy(object());
        return;
    }
    instance = this;
    engine::Engine::current().dont_destroy_on_load(object());
}

void AudioManager::start()
{
    // A duplicate may still get here after awake() asked for its destruction; it must not start a
    // second music.
    if (instance.get() != this)
        return;
    if (engine::Engine::current().active_scene_name() == "start")
        PlayMusic();
}

void AudioManager::PlaySoundEffect(const std::string& name, float pitch)
{
    auto matches = std::count_if(clips.begin(), clips.end(), [&](const Clip& c) { return c.name == name; });
    if (matches != 1)
        throw std::logic_error("sound effect \"" + name + "\" " + (matches ? "is listed more than once" : "is not listed"));
    const Clip& entry = *std::find_if(clips.begin(), clips.end(), [&](const Clip& c) { return c.name == name; });
    // Checked after the name, so an unknown name throws even without a source.
    if (!audio)
        return;
    audio->set_clip(entry.clip);
    audio->set_pitch(pitch);
    audio->play();
}

void AudioManager::PlayMusic()
{
    if (!musicAudio)
        return;
    // Set on every play because a finished fade leaves the volume at 0.
    musicAudio->set_volume(kMusicVolume);
    musicAudio->play();
}

void AudioManager::FadeMusic() { start_routine(FadeMusicRoutine()); }

engine::Routine AudioManager::FadeMusicRoutine()
{
    // Volume drops by 1 a second, so a fade from 0.6 takes about 0.6 s. The source is tested again
    // after each wait, as it may be gone by then.
    while (musicAudio && musicAudio->volume() > 0) {
        float lowered = musicAudio->volume() - static_cast<float>(engine::frame_clock().delta_time());
        musicAudio->set_volume(std::max(0.0f, lowered));
        co_await engine::NextFrame{};
    }
    if (musicAudio)
        musicAudio->stop();
}
