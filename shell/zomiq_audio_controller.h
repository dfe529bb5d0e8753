#pragma once
// The platform's four audio sources, handed to ZomiqCore when the component starts: music (its
// clip is the default music), the click, the scene-change sound and the dialog's pop. It sits on
// the persistent host object, which is never hidden, so its sounds are never cut off.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
}

class ZomiqAudioController : public engine::Component {
public:
    engine::Ref<engine::AudioSource> Background;
    engine::Ref<engine::AudioSource> Click;
    engine::Ref<engine::AudioSource> SceneLoader;
    engine::Ref<engine::AudioSource> dialog;

protected:
    void start() override;
};

// Lets any button play the platform's click.
class ZQClickSound : public engine::Component {
public:
    void PlayClick();
};
