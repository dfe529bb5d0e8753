#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

template <class T>
T* enabled_component(const Object& o)
{
    T* c = o.get_component<T>();
    return c && c->is_active_and_enabled() ? c : nullptr;
}

template <class F>
void for_each_root(Engine& e, F&& f)
{
    for (Scene* s : {&e.active_scene(), &e.persistent_scene()})
        for (std::size_t i = 0; i < s->root_count(); ++i)
            f(*s->root(i));
}

// Fitters size a parent from its children, so children go first.
void fit_subtree(Object& o)
{
    if (!o.active_in_hierarchy())
        return;
    for (std::size_t i = 0; i < o.child_count(); ++i)
        fit_subtree(*o.child(i));
    if (auto* f = enabled_component<ContentSizeFitter>(o))
        f->fit();
}

// Groups place children inside the parent's size, so parents go first.
void lay_out_subtree(Object& o, LayoutWrites writes, Vec2 screen)
{
    if (!o.active_in_hierarchy())
        return;
    if (auto* c = enabled_component<Canvas>(o))
        c->fit_to_screen(screen);
    if (auto* g = enabled_component<LayoutGroup>(o))
        g->lay_out(writes);
    for (std::size_t i = 0; i < o.child_count(); ++i)
        lay_out_subtree(*o.child(i), writes, screen);
}

void update_subtree(Object& o, LayoutWrites writes, Vec2 screen)
{
    // Two rounds: a text that wraps takes its height from the width its group gave it, and the
    // fitter above it needs that height.
    for (int round = 0; round < 2; ++round) {
        lay_out_subtree(o, writes, screen);
        fit_subtree(o);
    }
    lay_out_subtree(o, writes, screen);
}

std::optional<Rect> intersect(const std::optional<Rect>& a, Rect b)
{
    if (!a)
        return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->x + a->width, b.x + b.width), y1 = std::min(a->y + a->height, b.y + b.height);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void collect_layers(Object& o, std::vector<Canvas*>& out)
{
    if (!o.active_in_hierarchy())
        return;
    if (auto* c = enabled_component<Canvas>(o); c && c->is_layer())
        out.push_back(c);
    for (std::size_t i = 0; i < o.child_count(); ++i)
        collect_layers(*o.child(i), out);
}

void collect_graphics(Object& o, Canvas* layer, std::optional<Rect> clip, std::vector<DrawItem>& out)
{
    if (!o.active_in_hierarchy())
        return;
    if (&o != &layer->object())
        if (auto* c = enabled_component<Canvas>(o); c && c->is_layer())
            return;
    if (enabled_component<RectMask>(o))
        clip = intersect(clip, screen_bounds(o.transform()));
    // Inside a clipping viewport, what lies wholly outside it is not drawn (a graphic paints
    // inside its rect); its children are still looked at, as they may reach into the view.
    bool culled = false, bounds_known = false;
    o.each_component<Graphic>([&](Graphic& g) {
        if (!g.is_active_and_enabled())
            return;
        if (clip && !bounds_known) {
            bounds_known = true;
            Rect b = screen_bounds(o.transform());
            culled = b.x > clip->x + clip->width || b.x + b.width < clip->x || b.y > clip->y + clip->height ||
                     b.y + b.height < clip->y;
        }
        if (!culled)
            out.push_back({&g, layer, clip});
    });
    for (std::size_t i = 0; i < o.child_count(); ++i)
        collect_graphics(*o.child(i), layer, clip, out);
}

} // namespace

Rect screen_bounds(const RectTransform& t)
{
    auto c = t.world_corners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The renderer is made before this module and so outlives it in the engine's list; it only
// calls its sources while drawing a frame.
UiSystem::UiSystem(Engine& engine) : engine_(engine) { engine.module<Renderer>().add_frame_source(*this); }

void UiSystem::on_phase(Phase phase)
{
    // Canvases follow the screen before game code runs, so update() sees this frame's sizes.
    if (phase == Phase::FrameStart) {
        Vec2 screen = engine_.screen_size();
        for_each_root(engine_, [screen](Object& r) { lay_out_subtree(r, LayoutWrites::Changed, screen); });
    } else if (phase == Phase::Layout) {
        update_canvases(LayoutWrites::Changed);
    }
}

void UiSystem::update_canvases(LayoutWrites writes)
{
    Vec2 screen = engine_.screen_size();
    for_each_root(engine_, [writes, screen](Object& r) { update_subtree(r, writes, screen); });
}

namespace {

std::vector<DrawItem> draw_list_of_layers(std::vector<Canvas*> layers)
{
    std::stable_sort(layers.begin(), layers.end(), [](Canvas* a, Canvas* b) { return a->sort_order < b->sort_order; });
    std::vector<DrawItem> out;
    for (Canvas* layer : layers)
        collect_graphics(layer->object(), layer, std::nullopt, out);
    return out;
}

} // namespace

std::vector<DrawItem> UiSystem::draw_list() const
{
    std::vector<Canvas*> layers;
    for_each_root(engine_, [&](Object& r) { collect_layers(r, layers); });
    return draw_list_of_layers(std::move(layers));
}

std::vector<DrawItem> UiSystem::draw_list_of(const std::vector<Object*>& roots)
{
    std::vector<Canvas*> layers;
    for (Object* r : roots)
        if (r)
            collect_layers(*r, layers);
    return draw_list_of_layers(std::move(layers));
}

void UiSystem::paint(const std::vector<DrawItem>& items, Painter& painter)
{
    for (const DrawItem& item : items) {
        painter.set_clip(item.clip);
        item.graphic->paint(painter);
    }
    painter.set_clip(std::nullopt);
}

void UiSystem::paint_frame(Painter& painter) { paint(draw_list(), painter); }

void force_update_canvases() { Engine::current().module<UiSystem>().update_canvases(LayoutWrites::Changed); }

void rebuild_layout(Object& root) { rebuild_layout(root, Engine::current().screen_size()); }

void rebuild_layout(Object& root, Vec2 screen) { update_subtree(root, LayoutWrites::All, screen); }

} // namespace engine
