#include "engine/ui/button.h"

#include "engine/core/object.h"

namespace engine {

void Button::click()
{
    if (!interactable_ || !is_active_and_enabled())
        return;
    on_click.invoke("click action of button '" + name() + "'");
}

} // namespace engine
