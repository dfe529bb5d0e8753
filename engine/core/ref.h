#pragma once
// Weak references to engine-owned things (objects, components). A Ref reads as empty once its
// target is destroyed, so callbacks that outlive their screen can test it instead of crashing.

#include <memory>

namespace engine {

// Base of everything a Ref can point at. The token dies with the object.
class Trackable {
public:
    Trackable() = default;
    // A copy is a new thing: its refs are its own.
    Trackable(const Trackable&) {}
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() = default;

    const std::shared_ptr<int>& life_token() const { return token_; }

protected:
    // Called when the target is logically destroyed (before its memory goes), so that every Ref
    // reads as empty from that moment on.
    void expire_refs() { token_.reset(); }

private:
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
    {
        if (target && target->life_token()) {
            ptr_ = target;
            token_ = target->life_token();
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get())
    {
    }

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Ref(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<int> token_;
};

} // namespace engine
