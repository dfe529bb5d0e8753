#pragma once
// A scroll view: dragging or the mouse wheel moves its content inside its viewport along the
// allowed axes, and a clamped view keeps the content from leaving the viewport's edges. Pair it
// with a RectMask on the viewport to clip the content. There is no inertia and no scroll bar.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/event_system.h"

namespace engine {

enum class MovementType { Unrestricted, Clamped };

class ScrollRect : public Component, public DragHandler, public ScrollHandler {
public:
    // The moving child; its anchored position is what scrolls.
    Ref<Object> content;
    // The visible window onto the content; the scroll view's own object when empty.
    Ref<Object> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movement_type = MovementType::Clamped;
    // Pixels the content moves per wheel step. Turning the wheel towards the user moves on
    // through the content (up a vertical list, left along a horizontal one).
    float scroll_sensitivity = 40;

    // 0 at the left/bottom end of the content, 1 at the right/top end, per axis.
    Vec2 normalized_position() const;
    void set_normalized_position(Vec2 p);

    // Keeps the content inside the viewport now (done after each drag and every late update).
    void clamp_content();

    void on_copied(const ObjectCopy& copy) override { content = copy.copy_of(content), viewport = copy.copy_of(viewport); }

    void on_drag(const PointerEvent& e) override;
    void on_scroll(const PointerEvent& e) override;

protected:
    void late_update() override { clamp_content(); }

private:
    // Moves the content by screen pixels along the allowed axes, then clamps it.
    void move_content(Vec2 delta);
    // The content's and the viewport's boxes in the viewport's local space.
    bool boxes(Rect& content_box, Rect& view_box) const;
};

} // namespace engine
