/*
 * Hit-tests a graphic in its own space and looks up its canvas afresh on each call.
 */
#include "engine/ui/graphic.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace engine {

bool Graphic::contains_screen_point(Vec2 screen) const
{
    // In local space a rotated rect is upright again, so a plain bounds check is enough.
    Vec3 local = transform().inverse_transform_point(Vec3(screen));
    return transform().rect().contains(local.xy());
}

Canvas* Graphic::canvas() const { return object().get_component_in_parent<Canvas>(); }

} // namespace engine
