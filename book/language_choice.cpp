/*
 * Sets the language before loading the scene, and skips the flag without prefs.
 */
#include "book/language_choice.h"

#include "core/zomiq.h"
#include "core/core_services.h"
#include "engine/services/prefs.h"

void choose_language(int index)
{
    if (has_active_prefs())
        active_prefs().set_int("FirstTime", 1);
    Zomiq::SetLang(index);
    Zomiq::LoadScene("start");
}
