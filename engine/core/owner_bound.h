#pragma once
// Callbacks bound to an owner. A screen hands lambdas that capture `this` to requests, buttons and
// platform calls, and those can fire after the screen is gone; a bound callback checks that its
// owner still lives and otherwise does nothing. Any Trackable can own a callback: objects and
// components (gone when destroyed), or a Lifetime member in a plain class (gone with the class).
// A widget's run-time listener takes its owner directly: `on_click.add(*this, [this] {...})`.

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/ref.h"

namespace engine {

// An owner for classes that are not engine objects: bound callbacks end when it is destroyed.
class Lifetime : public Trackable {};

// Wraps `fn` so that a call after `owner` is destroyed is skipped. The result converts to any
// std::function whose arguments `fn` accepts; a skipped call of a function that returns a value
// gives that value's default.
template <class F>
auto bound_to(const Trackable& owner, F fn)
{
    return [token = std::weak_ptr<int>(owner.life_token()), fn = std::move(fn)](auto&&... args) mutable {
        using R = decltype(fn(std::forward<decltype(args)>(args)...));
        if (token.expired()) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return fn(std::forward<decltype(args)>(args)...);
    };
}

// A step of the owner itself, `bound_to(*this, &Screen::refresh)`: the member function runs on
// `owner` while it lives and is skipped after.
template <class Owner, class T, class R, class... Args>
    requires std::is_base_of_v<T, Owner>
auto bound_to(Owner& owner, R (T::*step)(Args...))
{
    return bound_to(static_cast<const Trackable&>(owner),
                    [o = &owner, step](Args... args) -> R { return (o->*step)(std::forward<Args>(args)...); });
}

} // namespace engine
