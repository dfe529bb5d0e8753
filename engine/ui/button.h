#pragma once
// A button: runs its click actions when tapped while interactable. Scene builders bind the
// authored actions (on_click.bind), code adds and removes listeners at run time (on_click.add).
// Each action runs guarded: one that throws is logged and the others still run.

#include "engine/core/component.h"
#include "engine/ui/action_list.h"
#include "engine/ui/event_system.h"

namespace engine {

class Button : public Component, public PointerClickHandler {
public:
    ActionList<> on_click;

    bool interactable() const { return interactable_; }
    void set_interactable(bool on) { interactable_ = on; }

    // Runs the click actions as a tap would (nothing when not interactable or not running).
    void click();

    void on_pointer_click(const PointerEvent&) override { click(); }
    void on_copied(const ObjectCopy&) override { on_click.drop_captured(); }

private:
    bool interactable_ = true;
};

} // namespace engine
