#pragma once
// AudioManager: the storybook's one sound player, surviving every scene load. It plays the
// interface sounds by name ("Click", "Msg", "NavBtn", "Transition", "Blip") on one effects source,
// newest first, and the menu music, which it can fade out. A copy that arrives with a later scene
// removes itself.

#include <string>
#include <vector>

#include "core/process_wide.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
}

class AudioManager : public engine::Component {
public:
    struct Clip {
        std::string name;
        engine::AudioClipPtr clip;
    };

    inline static ProcessWideRef<AudioManager> instance;

    std::vector<Clip> clips;
    engine::Ref<engine::AudioSource> audio;
    engine::Ref<engine::AudioSource> musicAudio;

    // Throws std::logic_error for a name that is missing from the table or stands there twice.
    void PlaySoundEffect(const std::string& name, float pitch);
    void PlayMusic();
    void FadeMusic();

protected:
    void awake() override;
    void start() override;

private:
    engine::Routine FadeMusicRoutine();
};
