#include "engine/ui/event_system.h"

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

template <class H>
struct Found {
    Object* object = nullptr;
    H* handler = nullptr;
};

// The nearest object from `from` upwards with a running component that implements H.
template <class H>
Found<H> find_handler(Object* from)
{
    for (Object* o = from; o; o = o->parent()) {
        H* found = nullptr;
        o->each_component<Component>([&](Component& c) {
            if (!found && c.is_active_and_enabled())
                found = c.template as<H>();
        });
        if (found)
            return {o, found};
    }
    return {};
}

Object* object_of(Graphic* g) { return g ? &g->object() : nullptr; }

std::string origin(const char* what, Object* o) { return std::string(what) + " on '" + (o ? o->name() : "") + "'"; }

} // namespace

std::vector<Graphic*> EventSystem::raycast_all(Vec2 screen) const
{
    std::vector<Graphic*> out;
    auto* ui = engine_.find_module<UiSystem>();
    if (!ui)
        return out;
    auto list = ui->draw_list();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycast_target())
            continue;
        if (it->clip && !it->clip->contains(screen))
            continue;
        if (g->contains_screen_point(screen))
            out.push_back(g);
    }
    return out;
}

Graphic* EventSystem::raycast(Vec2 screen) const
{
    auto all = raycast_all(screen);
    return all.empty() ? nullptr : all.front();
}

bool EventSystem::is_pointer_over_ui() const { return raycast(engine_.input().pointer_position()) != nullptr; }

void EventSystem::set_selected(Object* object)
{
    Object* old = selected_.get();
    if (old == object)
        return;
    selected_ = object;
    if (old)
        if (auto f = find_handler<SelectHandler>(old); f.object == old)
            run_guarded(origin("deselect", old), [&] { f.handler->on_deselect(); });
    if (object)
        if (auto f = find_handler<SelectHandler>(object); f.object == object)
            run_guarded(origin("select", object), [&] { f.handler->on_select(); });
}

void EventSystem::on_phase(Phase phase)
{
    if (phase != Phase::Input)
        return;
    Input& in = engine_.input();
    Vec2 pos = in.pointer_position();
    if (in.get_pointer_down())
        pointer_down(pos);
    if (pressing_ && in.get_pointer())
        pointer_move(pos);
    if (in.get_pointer_up() && pressing_)
        pointer_up(pos);
    if (Vec2 steps = in.scroll_delta(); steps != Vec2{}) {
        if (auto f = find_handler<ScrollHandler>(object_of(raycast(pos))); f.handler) {
            PointerEvent ev{pos, pos, {}, steps};
            run_guarded(origin("scroll", f.object), [&] { f.handler->on_scroll(ev); });
        }
    }
}

void EventSystem::pointer_down(Vec2 pos)
{
    Object* hit = object_of(raycast(pos));
    pressed_ = hit;
    press_position_ = last_position_ = pos;
    pressing_ = true;
    dragging_ = false;
    drag_target_.reset();
    PointerEvent ev{pos, pos, {}};
    if (auto f = find_handler<PointerDownHandler>(hit); f.handler)
        run_guarded(origin("pointer down", f.object), [&] { f.handler->on_pointer_down(ev); });
    click_target_ = find_handler<PointerClickHandler>(hit).object;
    set_selected(find_handler<SelectHandler>(hit).object);
}

void EventSystem::pointer_move(Vec2 pos)
{
    if (!dragging_ && (pos - press_position_).length() >= drag_threshold) {
        auto f = find_handler<DragHandler>(pressed_.get());
        if (f.handler) {
            dragging_ = true;
            drag_target_ = f.object;
            click_target_.reset();
            PointerEvent ev{pos, press_position_, pos - press_position_};
            run_guarded(origin("begin drag", f.object), [&] { f.handler->on_begin_drag(ev); });
            last_position_ = press_position_;
        }
    }
    if (dragging_ && pos != last_position_) {
        auto f = find_handler<DragHandler>(drag_target_.get());
        if (f.handler && f.object == drag_target_.get()) {
            PointerEvent ev{pos, press_position_, pos - last_position_};
            run_guarded(origin("drag", f.object), [&] { f.handler->on_drag(ev); });
        }
    }
    last_position_ = pos;
}

void EventSystem::pointer_up(Vec2 pos)
{
    PointerEvent ev{pos, press_position_, pos - last_position_};
    if (auto f = find_handler<PointerUpHandler>(pressed_.get()); f.handler)
        run_guarded(origin("pointer up", f.object), [&] { f.handler->on_pointer_up(ev); });
    if (dragging_) {
        auto f = find_handler<DragHandler>(drag_target_.get());
        if (f.handler && f.object == drag_target_.get())
            run_guarded(origin("end drag", f.object), [&] { f.handler->on_end_drag(ev); });
    } else if (click_target_) {
        auto f = find_handler<PointerClickHandler>(object_of(raycast(pos)));
        if (f.handler && f.object == click_target_.get())
            run_guarded(origin("click", f.object), [&] { f.handler->on_pointer_click(ev); });
    }
    pressing_ = false;
    dragging_ = false;
    pressed_.reset();
    click_target_.reset();
    drag_target_.reset();
}

} // namespace engine
