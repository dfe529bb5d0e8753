/*
 * Slides the language panel and applies the picked language, which is set before the scene load
 * because the rebuilt texts depend on it.
 */
#include "shell/language_buttons.h"

#include "core/core_services.h"
#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/services/prefs.h"
#include "fx/anim.h"

void LanguageSetings::ShowLangPanel()
{
    // Nothing happens on an object without an Anim.
    if (auto* anim = get_component<Anim>())
        anim->ComeIn();
}

void LanguageSetings::HideLangPanel()
{
    if (auto* anim = get_component<Anim>())
        anim->GoOut();
}

void LanguageSetings::ChangeLang(int index)
{
    Zomiq::SetLang(index);
    Zomiq::LoadScene(engine::Engine::current().active_scene_name());
}

void BtnChangeLang::SetLang(int index)
{
    active_prefs().set_int("FirstTime", 1);
    Zomiq::SetLang(index);
    Zomiq::LoadScene("start");
}
