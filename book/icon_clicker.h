#pragma once
// IconClicker: another tappable object of the menu that forwards its taps to a book's lock.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/event_system.h"

class lockButton;

class IconClicker : public engine::Component, public engine::PointerClickHandler {
public:
    engine::Ref<lockButton> btnLock;

    void on_pointer_click(const engine::PointerEvent&) override;
};
