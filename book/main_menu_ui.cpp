/*
 * Runs the home screen in two steps. awake starts the platform and publishes the instance through
 * which lock buttons reach the busy sign and the message box; start then counts the visit, plays
 * music and launches the icon bounce as a routine. Alerts and dialogues are passed on to the
 * DialougeBox component, and nothing happens when there is none.
 */
#include "book/main_menu_ui.h"

#include "book/audio_manager.h"
#include "book/dialouge_box.h"
#include "core/zomiq.h"
#include "core/core_services.h"
#include "engine/core/engine.h"
#include "engine/services/prefs.h"
#include "fx/anim.h"
#include "fx/punch_effect.h"
#include "fx/start_effect.h"

void MainMenuUI::awake()
{
    Zomiq::init();
    // The clock belongs to the engine, not the scene, so a time scale left by an earlier scene
    // would carry over into the menu.
    engine::Engine::current().clock().set_time_scale(1);
    instance = this;
    // The flag is written before the panel is looked up, so the first visit is used up even when
    // there is no panel to show.
    if (has_active_prefs() && active_prefs().get_int("FirstTime", 0) == 0) {
        active_prefs().set_int("FirstTime", 1);
        if (auto* slide = langPanel ? langPanel->get_component<Anim>() : nullptr) {
            slide->ComeIn();
            if (engine::Object* play = playBtn.get())
                play->set_active(false);
        }
    }
}

void MainMenuUI::start()
{
    Zomiq::countEvent("KidsBookStarted", 1);
    Zomiq::HideUserWallet();
    Zomiq::Sync({}, false, false);
    if (AudioManager* sounds = AudioManager::instance.get())
        sounds->PlayMusic();
    start_routine(BounceBooks());
}

engine::Routine MainMenuUI::BounceBooks()
{
    co_await engine::WaitSeconds{0.3};
    // Icon i takes its turn about 0.3 + 0.3 * i seconds in, so the fourth starts at about 1.2 s. A
    // missing icon still uses up its sound and its wait.
    for (std::size_t i = 0; i < allBooks.size(); ++i) {
        if (auto* bounce = allBooks[i] ? allBooks[i]->get_component<StartEffect>() : nullptr)
            bounce->Bounce();
        const float pitch = engine::Engine::current().random().range(0.7f, 1.1f);
        if (AudioManager* sounds = AudioManager::instance.get())
            sounds->PlaySoundEffect("Blip", pitch);
        co_await engine::WaitSeconds{0.3};
    }
}

void MainMenuUI::OpenAbout()
{
    if (auto* punch = aboutBtn ? aboutBtn->get_component<PunchEffect>() : nullptr)
        punch->ClickEffect(1, 0.4f, 5);
    Zomiq::LoadScene("About");
}

void MainMenuUI::Quit() { request_app_quit(); }

void MainMenuUI::ShowAlert(const std::string& msgKey)
{
    if (auto* box = dialougeBox ? dialougeBox->get_component<DialougeBox>() : nullptr)
        box->ShowAlert(msgKey);
}

void MainMenuUI::ShowDialouge(const std::string& msgKey, lockButton* target, const std::string& url, bool openDirectly)
{
    if (auto* box = dialougeBox ? dialougeBox->get_component<DialougeBox>() : nullptr)
        box->SetUpMsg(msgKey, url, target, openDirectly);
}
