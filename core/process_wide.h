#pragma once
// A value the whole process shares outside ZomiqCore: the statics that components and screens
// keep across scenes (whether a slide is out, when the last ad showed, the shop's product list).
// Each is declared where it belongs, as a ProcessWide<T> with its start value, and enrols itself
// with the one list that ResetPlatformState (platform_reset.h) walks, so every such value goes
// back to its start with the rest of the platform's state and no test resets one by hand.
// Main thread only, like the state it stands beside.

#include <cstddef>
#include <utility>

#include "engine/core/ref.h"

namespace process_wide {
// The list of every ProcessWide value; platform_reset.cpp owns it.
void enrol(void* value, void (*reset)(void*));
void leave(void* value);
// Puts every enrolled value back to its start value.
void reset_all();
} // namespace process_wide

template <class T>
class ProcessWide {
public:
    ProcessWide() : ProcessWide(T{}) {}
    explicit ProcessWide(T start) : start_(start), value_(std::move(start)) { process_wide::enrol(this, &reset_one); }
    ProcessWide(const ProcessWide&) = delete;
    ProcessWide& operator=(const ProcessWide&) = delete;
    ~ProcessWide() { process_wide::leave(this); }

    ProcessWide& operator=(T value)
    {
        value_ = std::move(value);
        return *this;
    }
    operator const T&() const { return value_; }
    T& value() { return value_; }
    const T& value() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

    friend bool operator==(const ProcessWide& a, const T& b) { return a.value_ == b; }

private:
    static void reset_one(void* self)
    {
        auto* p = static_cast<ProcessWide*>(self);
        p->value_ = p->start_;
    }

    T start_;
    T value_;
};

// The one live instance of a component that others reach through its class (the audio manager,
// the scene loader): a weak reference, empty once its target is destroyed, held as a
// ProcessWide value so that ResetPlatformState empties it too. It reads like the engine::Ref
// it holds.
template <class T>
class ProcessWideRef {
public:
    ProcessWideRef() = default;
    ProcessWideRef(const ProcessWideRef&) = delete;
    ProcessWideRef& operator=(const ProcessWideRef&) = delete;

    ProcessWideRef& operator=(T* target)
    {
        ref_ = engine::Ref<T>(target);
        return *this;
    }
    ProcessWideRef& operator=(std::nullptr_t)
    {
        ref_ = engine::Ref<T>();
        return *this;
    }

    T* get() const { return ref_.value().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator const engine::Ref<T>&() const { return ref_.value(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ref_ = engine::Ref<T>(); }

private:
    ProcessWide<engine::Ref<T>> ref_;
};
