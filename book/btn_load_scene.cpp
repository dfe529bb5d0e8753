/*
 * Gives a button its click sound and punch, then changes scene after a 0.3 second delay and a
 * transition sound. Sound and punch are skipped when their component is absent.
 */
#include "book/btn_load_scene.h"

#include "book/audio_manager.h"
#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "fx/punch_effect.h"

void BtnLoadScene::LoadScene(const std::string& sceneName)
{
    if (AudioManager* sounds = AudioManager::instance.get())
        sounds->PlaySoundEffect("Click", 1);
    if (auto* punch = get_component<PunchEffect>())
        punch->ClickEffect(1, 0.4f, 5);
    start_routine(LoadAfterDelay(sceneName));
}

// Takes the name by value, since the caller's string may be gone when the wait ends.
engine::Routine BtnLoadScene::LoadAfterDelay(std::string sceneName)
{
    engine::Engine::current().clock().set_time_scale(1);
    co_await engine::WaitSeconds{0.3};
    if (AudioManager* sounds = AudioManager::instance.get())
        sounds->PlaySoundEffect("Transition", 1);
    Zomiq::LoadScene(sceneName);
}
