/*
 * Creates or moves objects under a parent by setting anchors, pivot, position and size together,
 * and sets up the text component for labels.
 */
#include "engine/ui/placement.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace engine {

void place(Object& o, const Placement& at)
{
    RectTransform& t = o.transform();
    // Both anchors are the same point, so the size delta set below is the whole size and does not
    // follow the parent's.
    t.set_anchors(at.anchor, at.anchor);
    t.set_pivot(at.anchor);
    t.set_anchored_position(at.pos);
    t.set_size_delta(at.size);
}

Object& place(std::string name, Object& parent, const Placement& at)
{
    Object& o = create_object(std::move(name), &parent);
    place(o, at);
    return o;
}

Object& fill_parent(std::string name, Object& parent)
{
    Object& o = create_object(std::move(name), &parent);
    o.transform().stretch_to_parent();
    return o;
}

Text& add_label(Object& o, std::string_view utf8, int size, Color color, TextAnchor align)
{
    Text& t = o.add_component<Text>();
    t.set_text_utf8(utf8);
    t.set_font_size(size);
    t.set_color(color);
    t.set_alignment(align);
    t.set_raycast_target(false);
    // Size 40 may shrink to 24; size 20 would give 12, so 14 applies.
    t.set_best_fit(std::max(14, size * 3 / 5));
    return t;
}

} // namespace engine
