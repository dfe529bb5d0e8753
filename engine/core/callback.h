#pragma once
// A callback that a component holds (a click action, a row filler, an input field's display),
// which knows whether it captures anything. When an object is copied, its components' callbacks
// are kept only when they capture nothing: a plain function, a lambda without captures, or one of
// those bound to a fixed text or number. A callback with captures may hold the original object
// (a `this`, a reference, a Ref), so the copy starts without it and cannot act on its original;
// the code that makes the copy gives it its own.
//
//     Callback<void()> a = [] { play_click(); };        // kept by a copy
//     Callback<void()> b = [this] { close(); };         // dropped from a copy
//     Callback<void()> c = std::function<void()>(&f);   // dropped: its contents are unknown

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;
    using Plain = R (*)(Args...);

    Callback() = default;
    Callback(std::nullptr_t) {}
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    Callback(F&& f) : kept_by_copies_(captures_nothing(f)), fn_(std::forward<F>(f))
    {
    }

    // A callback a copy keeps although the compiler cannot tell that it captures nothing of an
    // object: a plain function with a fixed argument.
    template <class F>
    static Callback kept_by_copies(F&& f)
    {
        Callback c(std::forward<F>(f));
        c.kept_by_copies_ = static_cast<bool>(c.fn_);
        return c;
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
    const Function& function() const { return fn_; }

    // Whether a copied component keeps this callback.
    bool kept_by_copies() const { return kept_by_copies_; }
    // For a component's on_copied: a callback with captures goes.
    void drop_if_captured()
    {
        if (!kept_by_copies_)
            fn_ = nullptr;
    }

private:
    template <class F>
    static bool captures_nothing(const F& f)
    {
        using D = std::decay_t<F>;
        if constexpr (std::is_same_v<D, Callback>)
            return f.kept_by_copies_;
        else
            // A lambda without captures, like a function or a pointer to one, converts to a
            // plain function pointer; one with captures does not, nor does a std::function,
            // whose contents the compiler cannot see.
            return std::is_convertible_v<D, Plain>;
    }

    bool kept_by_copies_ = false;
    Function fn_;
};

} // namespace engine
