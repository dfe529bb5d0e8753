/*
 * Builds a ring of inactive copies of audioObj under this object; each play activates the next
 * slot and a routine deactivates it half a second later.
 */
#include "book/audio_pooler.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

void AudioPooler::start()
{
    instance = this;
    for (int i = 0; i < kPoolSize; ++i) {
        engine::Object* copy = audioObj ? engine::Engine::current().instantiate(*audioObj, &object()) : nullptr;
        // The slot stays empty, which the later null checks tolerate.
        if (!copy)
            continue;
        if (auto* source = copy->get_component<engine::AudioSource>())
            source->set_clip(clip);
        pool[static_cast<std::size_t>(i)] = copy;
        copy->set_active(false);
    }
}

void AudioPooler::PlayOneAudio()
{
    if (engine::Object* entry = pool[static_cast<std::size_t>(nextIndex)].get())
        entry->set_active(true);
    // The routine gets its own copy of the index, since nextIndex moves on before the delay ends.
    start_routine(DeactivateAfterDelay(nextIndex));
    nextIndex = (nextIndex + 1) % kPoolSize;
}

engine::Routine AudioPooler::DeactivateAfterDelay(int index)
{
    co_await engine::WaitSeconds{0.5};
    if (engine::Object* entry = pool[static_cast<std::size_t>(index)].get())
        entry->set_active(false);
}
