#include "engine/ui/placement.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

void place(Object& o, const Placement& at)
{
    RectTransform& t = o.transform();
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

} // namespace engine
