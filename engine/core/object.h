#pragma once
// Scene objects: a name, an active flag, a parent, ordered children, a rect transform and
// components. Objects are owned by their scene (roots) or their parent; hold them through
// Ref<Object>. Destruction is deferred to the end of the frame, but a destroyed object leaves its
// parent's children (and its scene's roots) at once: it is no longer counted, found, drawn or
// tapped, while its components still run until the end of the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/core/ref.h"

namespace engine {

class Scene;

// Whether a search of a subtree looks into inactive objects.
enum class Inactive { Skip, Include };

class Object : public Trackable {
public:
    ~Object() override;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    // Activating runs awake and on_enable of the components that start running; deactivating
    // runs on_disable and stops their routines.
    void set_active(bool on);

    Object* parent() const { return parent_; }
    // A null parent makes the object a root of its scene.
    void set_parent(Object* new_parent, Reparent placement = Reparent::KeepWorld);
    std::size_t child_count() const { return children_.size(); }
    // nullptr when out of range.
    Object* child(std::size_t index) const;
    // A direct child by name, or a path of names separated by '/'. Inactive children count.
    Object* find_child(std::string_view path) const;
    int sibling_index() const;
    void set_sibling_index(int index);
    void set_as_first_sibling() { set_sibling_index(0); }
    void set_as_last_sibling();
    bool is_child_of(const Object& ancestor) const;
    Object& root();

    RectTransform& transform() { return transform_; }
    const RectTransform& transform() const { return transform_; }
    Scene* scene() const;

    template <class T, class... Args>
    T& add_component(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        if constexpr (std::is_copy_constructible_v<T>)
            c->copier_ = [](const Component& from) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(from));
            };
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* get_component() const
    {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = c->template as<T>())
                    return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components() const
    {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = c->template as<T>())
                    out.push_back(t);
        return out;
    }
    // Calls fn(T&) for each of its components that is a T, in order, without making a list.
    template <class T, class F>
    void each_component(F&& fn) const
    {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = c->template as<T>())
                    fn(*t);
    }
    // Depth first, this object first. Inactive objects are skipped unless asked for.
    template <class T>
    T* get_component_in_children(Inactive inactive = Inactive::Skip) const
    {
        if (inactive == Inactive::Skip && !active_in_hierarchy_)
            return nullptr;
        if (auto* t = get_component<T>())
            return t;
        for (auto& ch : children_)
            if (auto* t = ch->get_component_in_children<T>(inactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components_in_children(Inactive inactive = Inactive::Skip) const
    {
        std::vector<T*> out;
        collect_in_children(out, inactive);
        return out;
    }
    template <class T>
    T* get_component_in_parent() const
    {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->get_component<T>())
                return t;
        return nullptr;
    }
    std::size_t component_count() const { return components_.size(); }

    bool destroy_pending() const { return destroy_pending_; }

    // Layout marks. What can move or resize what the layout places marks the object: a change of
    // its rect, of a text or picture of its own, of its components (added, enabled, disabled,
    // removed, or a layout setting changed), of its activation, or of its children (come, gone,
    // moved). The next layout pass lays out the marked object's subtree again and re-runs the
    // layout of each object above it; a root with no mark under it costs that pass nothing.
    void mark_layout();
    // The layout epoch (Engine::layout_epoch) of the last mark of this object's subtree, and of
    // the last mark of this object's own layout (made for a mark below it, or a child come or gone).
    std::uint64_t layout_subtree_mark() const { return layout_subtree_mark_; }
    std::uint64_t layout_self_mark() const { return layout_self_mark_; }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;

    explicit Object(std::string name);
    void attach(std::unique_ptr<Component> c);
    template <class T>
    void collect_in_children(std::vector<T*>& out, Inactive inactive) const
    {
        if (inactive == Inactive::Skip && !active_in_hierarchy_)
            return;
        for (auto* t : get_components<T>())
            out.push_back(t);
        for (auto& ch : children_)
            ch->collect_in_children(out, inactive);
    }
    // Re-evaluates active_in_hierarchy for this subtree and runs the calls that follow from it.
    void refresh_active(bool parent_active);
    std::unique_ptr<Object> detach_self();
    // Moves this object from its parent's children (or its scene's roots) to the leaving list.
    void leave_siblings();
    // Marks this object's own layout and that of every object above it, not its subtree.
    void mark_layout_self();

    std::string name_;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroy_pending_ = false;
    std::uint64_t layout_subtree_mark_ = 0;
    std::uint64_t layout_self_mark_ = 0;
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr; // set on roots only; children ask their root
    std::vector<std::unique_ptr<Object>> children_;
    // Destroyed children waiting for the end of the frame; still owned, no longer children.
    std::vector<std::unique_ptr<Object>> leaving_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform transform_{*this};
};

// The originals and copies of one object copy, for components that refer into their own tree.
class ObjectCopy {
public:
    // The copy of `original`, or `original` itself when it lies outside the copied tree.
    Object* copy_of(Object* original) const;
    template <class T>
        requires std::is_base_of_v<Component, T>
    T* copy_of(T* original) const
    {
        return static_cast<T*>(component_copy(original));
    }
    template <class T>
    Ref<T> copy_of(const Ref<T>& original) const
    {
        return Ref<T>(copy_of(original.get()));
    }

private:
    friend class Engine;
    Component* component_copy(Component* original) const;
    std::vector<std::pair<const Object*, Object*>> objects_;
    std::vector<std::pair<const Component*, Component*>> components_;
};

template <class T>
T* Component::get_component() const
{
    return object_->get_component<T>();
}

// Shows or hides an object the caller may not have: null, or a reference whose object is gone.
inline void set_shown(Object* o, bool shown)
{
    if (o)
        o->set_active(shown);
}
inline void set_shown(const Ref<Object>& o, bool shown) { set_shown(o.get(), shown); }

} // namespace engine
