/*
 * Starts a book's transition: the sound, music fade and icon punch are set going first and the
 * scene load is asked for last. A missing sound player or punch is skipped.
 */
#include "book/load_book.h"

#include "book/audio_manager.h"
#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "fx/punch_effect.h"

void loadBook::start()
{
    engine::log_debug("time scale " + std::to_string(engine::frame_clock().time_scale()));
}

void loadBook::Load()
{
    if (AudioManager* sounds = AudioManager::instance.get()) {
        sounds->PlaySoundEffect("Transition", 1);
        sounds->FadeMusic();
    }
    if (auto* punch = get_component<PunchEffect>())
        punch->ClickEffect(1, 0.4f, 5);
    Zomiq::LoadScene(scene);
}
