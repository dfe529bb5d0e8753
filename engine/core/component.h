#pragma once
// Components: behaviour attached to a scene object. The engine calls awake (once, when the object
// is first active), on_enable/on_disable (each time the component starts or stops running), start
// (once, before its first update), update and late_update (each frame while running) and
// on_destroy. Inactive objects and disabled components get none of the frame calls.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Object;
class RectTransform;
class Engine;

class ObjectCopy;

class Component : public Trackable {
public:
    Component() = default;
    // A copy (made when an object is copied) keeps the enabled flag and the copied class's own
    // members; it belongs to no object and has run nothing yet.
    Component(const Component& other) : Trackable(other), enabled_(other.enabled_), copier_(other.copier_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    Object& object() const { return *object_; }
    RectTransform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    // Enabling a component on an active object runs its on_enable at once.
    void set_enabled(bool on);
    // True while the component runs: enabled, its object active in the hierarchy, and awake.
    bool is_active_and_enabled() const { return running_; }

    template <class T>
    T* get_component() const;

    // Starts a routine on this component; its first step runs before this returns. A component
    // that is not running cannot start routines (logged, returns an empty handle).
    RoutineHandle start_routine(Routine routine);
    void stop_routine(RoutineHandle handle);
    void stop_all_routines();

    // Calls `fn` after `delay` seconds of game time (and then every `rate` seconds), while the
    // component runs.
    void invoke(std::function<void()> fn, double delay);
    void invoke_repeating(std::function<void()> fn, double delay, double rate);
    void cancel_invokes();

    // The component's class name, for logs.
    std::string type_name() const;

    // This component as a T (its own class, a base or another base of its class), or null,
    // without a dynamic_cast once the pair has been seen (see component_type.h).
    template <class T>
    T* as() { return component_cast<T>(this, class_id_); }
    template <class T>
    const T* as() const { return component_cast<const T>(this, class_id_); }

protected:
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    // The base versions only note that a component has no per-frame step, so the frame skips
    // it from then on; an override must not call them.
    virtual void update() { has_update_ = false; }
    virtual void late_update() { has_late_update_ = false; }
    virtual void on_disable() {}
    virtual void on_destroy() {}
    // Marks the object for layout (Object::mark_layout): for a component whose own state changes
    // what the layout gives it, such as a text's words or a picture's size.
    void mark_layout();
    // Called on a copy once the whole copied tree exists, before it wakes: a component that refers
    // to objects or components of its own tree points its copy at their copies here.
    virtual void on_copied(const ObjectCopy&) {}

private:
    friend class Object;
    friend class Engine;

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool running_ = false;
    bool destroy_pending_ = false;
    bool destroyed_ = false;
    bool has_update_ = true;
    bool has_late_update_ = true;
    std::size_t registry_index_ = 0;
    std::uint32_t class_id_ = 0; // component_class_id of its own class, set when attached
    std::uint8_t step_flags_ = 0; // which frame steps the engine calls (see Engine::each_running)
    // Copies this component as its own class; null for a class that cannot be copied.
    std::unique_ptr<Component> (*copier_)(const Component&) = nullptr;
    std::vector<RoutineHandle> invokes_;
};

} // namespace engine
