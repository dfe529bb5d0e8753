#pragma once
// AudioPooler: 35 prepared players of one short clip, made on the first frame, for ticks that
// follow each other faster than one source can play them (the prize wheel's). Each tick sounds
// for at most 0.5 s of game time.

#include <array>

#include "core/process_wide.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
class Template;
}

class AudioPooler : public engine::Component {
public:
    static constexpr int kPoolSize = 35;

    inline static ProcessWideRef<AudioPooler> instance;

    engine::AudioClipPtr clip;
    // One pooled player: an object whose audio source plays when the object is switched on.
    engine::Template* audioObj = nullptr;

    void PlayOneAudio();

    int next_index() const { return nextIndex; }
    engine::Object* entry(int i) const { return pool[static_cast<std::size_t>(i)].get(); }

protected:
    void start() override;

private:
    engine::Routine DeactivateAfterDelay(int index);

    std::array<engine::Ref<engine::Object>, kPoolSize> pool{};
    int nextIndex = 0;
};
