#include "engine/ui/ui_system.h"

#include <algorithm>
#include <functional>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_settings.h"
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

// One layout pass: what it writes, the screen root canvases fit, and the marks it takes in
// (Object::mark_layout): those of epoch `from` or later. `all` lays out everything.
struct LayoutPass {
    LayoutWrites writes = LayoutWrites::Changed;
    Vec2 screen;
    std::uint64_t from = 0;
    bool all = false;
    const std::function<void(const Object&)>* on_run = nullptr;

    void ran(const Object& o) const
    {
        if (on_run && *on_run)
            (*on_run)(o);
    }
};

// Which part of an object a pass lays out. Marks are read as the pass reaches the object, so
// what an earlier step of the same pass wrote is laid out in it too.
enum class Reach { None, Own, Subtree };

Reach reach(const Object& o, const LayoutPass& p, bool subtree)
{
    if (!o.active_in_hierarchy())
        return Reach::None;
    if (subtree || o.layout_subtree_mark() >= p.from)
        return Reach::Subtree;
    return o.layout_self_mark() >= p.from ? Reach::Own : Reach::None;
}

// Fitters size a parent from its children, so children go first.
void fit_subtree(Object& o, const LayoutPass& p, bool subtree)
{
    const Reach r = reach(o, p, subtree);
    if (r == Reach::None)
        return;
    for (std::size_t i = 0; i < o.child_count(); ++i)
        fit_subtree(*o.child(i), p, r == Reach::Subtree);
    if (auto* f = enabled_component<ContentSizeFitter>(o)) {
        f->fit();
        p.ran(o);
    }
}

// Groups place children inside the parent's size, so parents go first.
void lay_out_subtree(Object& o, const LayoutPass& p, bool subtree)
{
    if (reach(o, p, subtree) == Reach::None)
        return;
    if (auto* c = enabled_component<Canvas>(o)) {
        c->fit_to_screen(p.screen);
        p.ran(o);
    }
    if (auto* g = enabled_component<LayoutGroup>(o)) {
        g->lay_out(p.writes);
        p.ran(o);
    }
    // A canvas that took a new size marked its subtree just now.
    const bool below = reach(o, p, subtree) == Reach::Subtree;
    for (std::size_t i = 0; i < o.child_count(); ++i)
        lay_out_subtree(*o.child(i), p, below);
}

void update_subtree(Object& o, const LayoutPass& p)
{
    // Two rounds: a text that wraps takes its height from the width its group gave it, and the
    // fitter above it needs that height.
    for (int round = 0; round < 2; ++round) {
        lay_out_subtree(o, p, p.all);
        fit_subtree(o, p, p.all);
    }
    lay_out_subtree(o, p, p.all);
}

void check_layout_settings(Engine& e)
{
    if (auto* list = e.find_module<LayoutSettingsList>())
        list->check();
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
    // This quick round takes in the marks the next full pass will take in, and leaves them.
    if (phase == Phase::FrameStart) {
        check_layout_settings(engine_);
        LayoutPass pass;
        pass.screen = engine_.screen_size();
        pass.from = engine_.layout_epoch();
        pass.all = pass.screen != laid_out_for_;
        pass.on_run = &on_layout_run;
        laid_out_for_ = pass.screen;
        for_each_root(engine_, [&pass](Object& r) { lay_out_subtree(r, pass, pass.all); });
    } else if (phase == Phase::Layout) {
        update_canvases(LayoutWrites::Changed);
    }
}

void UiSystem::update_canvases(LayoutWrites writes)
{
    check_layout_settings(engine_);
    LayoutPass pass;
    pass.writes = writes;
    pass.screen = engine_.screen_size();
    pass.from = engine_.begin_layout_pass();
    pass.all = writes == LayoutWrites::All || pass.screen != laid_out_for_;
    pass.on_run = &on_layout_run;
    laid_out_for_ = pass.screen;
    for_each_root(engine_, [&pass](Object& r) { update_subtree(r, pass); });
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

void rebuild_layout(Object& root, Vec2 screen)
{
    Engine& e = Engine::current();
    UiSystem* ui = e.find_module<UiSystem>();
    LayoutPass pass;
    pass.writes = LayoutWrites::All;
    pass.screen = screen;
    pass.from = e.layout_epoch();
    pass.all = true;
    pass.on_run = ui ? &ui->on_layout_run : nullptr;
    update_subtree(root, pass);
}

} // namespace engine
