/*
 * Keeps the object tree: who owns whom, in which order, and which objects are active. Each object
 * is owned by a list of its parent or, for a root, of its scene, and moves between lists as a
 * unique_ptr. Structural changes mark the layout of the objects above, and a change of effective
 * activity runs down the subtree and wakes or stops components through the engine. Only a root
 * carries its scene pointer, so the code for siblings picks the parent's list or the scene's from
 * whether there is a parent.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

Object::Object(std::string name) : name_(std::move(name)) {}

Object::~Object() = default;

Object* Object::child(std::size_t index) const
{
    return index < children_.size() ? children_[index].get() : nullptr;
}

// Each '/' goes one level down and the first child with a matching name wins, with no going back:
// if two children are called "a" and only the second has a "b", "a/b" finds nothing. An empty path
// gives null rather than this object.
Object* Object::find_child(std::string_view path) const
{
    const Object* at = this;
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& c : at->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(at == this ? nullptr : at);
}


int Object::sibling_index() const
{
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return static_cast<int>(i);
    // Happens once leave_siblings has moved the object to the leaving list while its parent link
    // still stands.
    return -1;
}

void Object::set_sibling_index(int index)
{
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int from = sibling_index();
    if (from < 0)
        return;
    // Out-of-range targets go to the nearest end. The object was found above, so the list is not
    // empty and the upper bound is at least 0.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (to == from)
        return;
    if (parent_)
        parent_->mark_layout_self();
    // Ownership is taken out first, since erasing a filled slot would destroy this object. The
    // index counts positions after the removal: moving A to 2 in A B C D leaves B C D, then gives
    // B C A D.
    auto self = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

void Object::set_as_last_sibling()
{
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    set_sibling_index(static_cast<int>(list.size()) - 1);
}

// True at any depth below the ancestor, and false for the object itself.
bool Object::is_child_of(const Object& ancestor) const
{
    for (const Object* p = parent_; p; p = p->parent_)
        if (p == &ancestor)
            return true;
    return false;
}

Object& Object::root()
{
    Object* o = this;
    while (o->parent_)
        o = o->parent_;
    return *o;
}

Scene* Object::scene() const
{
    const Object* o = this;
    while (o->parent_)
        o = o->parent_;
    return o->scene_;
}

// Looks among the siblings first, then in the leaving list, and hands ownership to the caller. The
// parent and scene links stay as they were, so the caller must set them; dropping the result
// destroys this object.
std::unique_ptr<Object> Object::detach_self()
{
    for (auto* list : {parent_ ? &parent_->children_ : &scene_->roots_, parent_ ? &parent_->leaving_ : &scene_->leaving_}) {
        auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
        if (it == list->end())
            continue;
        auto self = std::move(*it);
        list->erase(it);
        return self;
    }
    return nullptr;
}

namespace {

std::uint64_t layout_epoch_now()
{
    Engine* e = Engine::current_or_null();
    // Without an engine the epoch is 0, and no mark is below that, so mark_layout_self changes
    // nothing.
    return e ? e->layout_epoch() : 0;
}

} // namespace

// Puts the subtree mark on this object alone and the self mark on its parent and the ancestors
// above.
void Object::mark_layout()
{
    const std::uint64_t epoch = layout_epoch_now();
    layout_subtree_mark_ = epoch;
    if (parent_)
        parent_->mark_layout_self();
}

void Object::mark_layout_self()
{
    // An object's own mark is never older than those below it, so the walk up stops at the
    // first object already marked in this epoch.
    const std::uint64_t epoch = layout_epoch_now();
    for (Object* o = this; o && o->layout_self_mark_ < epoch; o = o->parent_)
        o->layout_self_mark_ = epoch;
}

void Object::leave_siblings()
{
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end())
        return;
    if (parent_)
        parent_->mark_layout_self();
    // Ownership moves to the leaving list instead of ending, so the object lives on but no longer
    // counts among its siblings. The parent link is kept, which lets detach_self find it there.
    auto self = std::move(*it);
    list.erase(it);
    (parent_ ? parent_->leaving_ : scene_->leaving_).push_back(std::move(self));
}

void Object::set_parent(Object* new_parent, Reparent placement)
{
    if (new_parent == parent_)
        return;
    if (destroy_pending_) {
        log_warning("cannot move '" + name_ + "': it is being destroyed");
        return;
    }
    // A loop of parents would cut the subtree off from its scene and leave its objects owning each
    // other, and the walks up to the root would never end.
    if (new_parent == this || (new_parent && new_parent->is_child_of(*this))) {
        log_error("cannot make '" + name_ + "' a child of itself or of its own child");
        return;
    }
    // World values and the scene are read while the old links still stand; both depend on the
    // chain of parents that is about to change.
    Vec3 world_pos = transform_.position();
    Quat world_rot = transform_.rotation();
    Vec3 world_scale = transform_.lossy_scale();
    Scene* home = scene();

    auto self = detach_self();
    if (!self)
        return;
    // Still the old parent here: it lost a child and needs the mark. The new one is marked by
    // mark_layout once the link is changed.
    if (parent_)
        parent_->mark_layout_self();
    if (new_parent) {
        parent_ = new_parent;
        scene_ = nullptr;
        new_parent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        scene_ = home;
        home->roots_.push_back(std::move(self));
    }

    if (placement == Reparent::KeepWorld) {
        transform_.set_position(world_pos);
        transform_.set_rotation(world_rot);
        Vec3 ps = new_parent ? new_parent->transform_.lossy_scale() : Vec3::one();
        // World scale 2 under a parent of scale 4 becomes local 0.5. On an axis where the parent's
        // scale is 0 no local value could restore the world scale, so the world value is used as
        // it is.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_.set_local_scale({div(world_scale.x, ps.x), div(world_scale.y, ps.y), div(world_scale.z, ps.z)});
    }
    mark_layout();
    // A root has no parent to switch it off, so it is treated as if under an active one.
    refresh_active(new_parent ? new_parent->active_in_hierarchy_ : true);
}

void Object::set_active(bool on)
{
    if (active_self_ == on)
        return;
    active_self_ = on;
    mark_layout();
    refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

void Object::refresh_active(bool parent_active)
{
    // Effective activity needs the own switch and all those above. If it did not change, nothing
    // below can have changed through it, so the walk stops: switching on a child of an inactive
    // parent wakes nothing.
    bool now = parent_active && active_self_;
    if (now == active_in_hierarchy_)
        return;
    active_in_hierarchy_ = now;
    Engine& e = Engine::current();
    // Index loops: a call below may add components or children to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // Refers to the component itself, not to its slot, so it stays valid if the list grows
        // during the call.
        Component& c = *components_[i];
        if (c.destroyed_)
            continue;
        if (now) {
            // During a build, waking is held back; attach puts new components in the build queue
            // instead.
            if (e.build_depth_ == 0)
                e.wake(c);
        } else if (c.running_) {
            e.set_running(c, Engine::Running::No);
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->refresh_active(active_in_hierarchy_);
}

void Object::attach(std::unique_ptr<Component> c)
{
    Engine& e = Engine::current();
    c->object_ = this;
    // Taken before the move below empties `c`. The owner and the class id are both set before the
    // engine registers the component.
    Component& ref = *c;
    ref.class_id_ = component_class_id(typeid(ref));
    components_.push_back(std::move(c));
    mark_layout();
    e.register_component(ref);
    if (e.build_depth_ > 0)
        e.build_queue_.emplace_back(&ref);
    else if (active_in_hierarchy_)
        e.wake(ref);
}

} // namespace engine
