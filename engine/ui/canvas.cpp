#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

bool Canvas::is_root() const
{
    Object* p = object().parent();
    return !p || !p->get_component_in_parent<Canvas>();
}

float Canvas::scale_for(Vec2 screen) const
{
    if (scale_mode == CanvasScaleMode::ConstantPixelSize)
        return scale_factor > 0 ? scale_factor : 1;
    if (reference_resolution.x <= 0 || reference_resolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    float log_w = std::log2(screen.x / reference_resolution.x);
    float log_h = std::log2(screen.y / reference_resolution.y);
    float m = match_width_or_height < 0 ? 0 : match_width_or_height > 1 ? 1 : match_width_or_height;
    return std::exp2(lerp(log_w, log_h, m));
}

void Canvas::fit_to_screen(Vec2 screen)
{
    if (!is_root())
        return;
    float s = scale_for(screen);
    RectTransform& t = transform();
    t.set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t.set_pivot({0.5f, 0.5f});
    t.set_size_delta(screen / s);
    t.set_local_rotation(Quat::identity());
    t.set_local_scale({s, s, s});
    t.set_position(Vec3(screen / 2));
}

void Canvas::settings(LayoutSettingsKey& key) const
{
    key << scale_mode << scale_factor << reference_resolution.x << reference_resolution.y << match_width_or_height;
}

void Canvas::awake()
{
    LayoutSettings::awake();
    // The first canvas brings the systems that lay out and feed every canvas.
    Engine& e = Engine::current();
    e.module<UiSystem>();
    e.module<EventSystem>();
    fit_to_screen(e.screen_size());
}

} // namespace engine
