#pragma once
// Hands the pointer to the UI: a press goes to the topmost raycast target under it (canvas sort
// order first, then hierarchy order, later siblings on top) and from there to the nearest object
// up the hierarchy that handles it. A click is a press and release over the same handler without a
// drag in between. Runs in the frame's Input phase, before any update. Only the primary pointer
// (mouse or first finger) drives it; code that wants every touch reads Input itself.

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace engine {

class Graphic;

struct PointerEvent {
    Vec2 position;       // screen pixels, y up
    Vec2 press_position; // where the press began
    Vec2 delta;          // movement since the last event (drags)
    Vec2 scroll;         // wheel steps (scrolls), y up: away from the user
};

// Interfaces a component implements to get the pointer. They are looked up on the object under
// the pointer and its parents; the nearest one that implements the call gets it.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void on_pointer_down(const PointerEvent& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void on_pointer_up(const PointerEvent& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void on_pointer_click(const PointerEvent& e) = 0;
};
// A drag starts once the pointer has moved `drag_threshold` pixels while pressed; it cancels the
// click.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void on_begin_drag(const PointerEvent&) {}
    virtual void on_drag(const PointerEvent& e) = 0;
    virtual void on_end_drag(const PointerEvent&) {}
};
// The mouse wheel turned over the object (scroll views).
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void on_scroll(const PointerEvent& e) = 0;
};
// The selected object (an input field being typed into) is told when it gains and loses focus.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void on_select() {}
    virtual void on_deselect() {}
};

class EventSystem : public Module {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    void on_phase(Phase phase) override;

    // The topmost raycast target at a screen point, or nullptr.
    Graphic* raycast(Vec2 screen) const;
    // Every raycast target at the point, topmost first.
    std::vector<Graphic*> raycast_all(Vec2 screen) const;
    bool is_pointer_over_ui() const;

    // The object that has the focus (an input field), or nullptr. Selecting another object
    // deselects the last one; a press on nothing selectable clears the selection.
    Object* selected() const { return selected_.get(); }
    void set_selected(Object* object);

    float drag_threshold = 10;

private:
    void pointer_down(Vec2 pos);
    void pointer_up(Vec2 pos);
    void pointer_move(Vec2 pos);

    Engine& engine_;
    Ref<Object> pressed_;     // the object under the press
    Ref<Object> click_target_; // the click handler the press began on
    Ref<Object> drag_target_;  // set once a drag has begun
    Ref<Object> selected_;
    Vec2 press_position_;
    Vec2 last_position_;
    bool pressing_ = false;
    bool dragging_ = false;
};

} // namespace engine
