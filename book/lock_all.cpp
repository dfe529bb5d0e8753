/*
 * On the frame Escape goes down, writes 0 over ten stored unlock flags; lockButton::start opens a
 * book only for 1.
 */
#include "book/lock_all.h"

#include "core/core_services.h"
#include "engine/core/engine.h"
#include "engine/services/prefs.h"

void lockAll::update()
{
    if (!engine::input().get_key_down(engine::Key::Escape) || !has_active_prefs())
        return;
    for (int digit = 0; digit <= 9; ++digit)
        active_prefs().set_int("unlock" + std::to_string(digit), 0);
}
