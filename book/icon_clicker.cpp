/*
 * Passes a tap to its lock's CheckNet, if one is set.
 */
#include "book/icon_clicker.h"

#include "book/lock_button.h"
#include "engine/core/log.h"

void IconClicker::on_pointer_click(const engine::PointerEvent&)
{
    if (btnLock)
        btnLock->CheckNet();
    engine::log_debug("Click");
}
