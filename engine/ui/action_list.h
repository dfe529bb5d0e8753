#pragma once
// A list of actions a widget runs when something happens (a click, an edit). Actions come in two
// kinds: those a scene builder binds when it makes the screen, which stay for the widget's life,
// and run-time listeners that code adds and removes. remove_all() removes only the listeners, as
// screens that rebuild their buttons expect the authored action to stay. A listener added with an
// owner is dropped once that owner is destroyed. A copied widget keeps only the actions that
// capture nothing (see callback.h): one with captures may act on the original.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace engine {

template <class... Args>
class ActionList {
public:
    using Action = Callback<void(Args...)>;

    // A run-time listener; the id removes it again.
    int add(Action action)
    {
        int id = next_id_++;
        entries_.push_back({id, false, std::move(action), {}, false});
        return id;
    }
    // A run-time listener that ends with `owner`: once it is destroyed the action is skipped.
    int add(const Trackable& owner, Action action)
    {
        std::erase_if(entries_, [](const Entry& e) { return e.owned && e.owner.expired(); });
        int id = next_id_++;
        entries_.push_back({id, false, std::move(action), owner.life_token(), true});
        return id;
    }
    void remove(int id) { std::erase_if(entries_, [id](const Entry& e) { return e.id == id && !e.bound; }); }
    void remove_all() { std::erase_if(entries_, [](const Entry& e) { return !e.bound; }); }

    // An authored action, kept by remove_all().
    void bind(Action action) { entries_.push_back({next_id_++, true, std::move(action), {}, false}); }
    // Authored actions with a fixed text or number argument, as screens bind "LoadScene(start)".
    // A copy keeps one whose function captures nothing, as it keeps such an action.
    void bind(Callback<void(std::string)> action, std::string argument)
        requires(sizeof...(Args) == 0)
    {
        bind_with_argument(std::move(action), std::move(argument));
    }
    void bind(Callback<void(int)> action, int argument)
        requires(sizeof...(Args) == 0)
    {
        bind_with_argument(std::move(action), argument);
    }

    // For the widget's on_copied: the copy goes on without the actions that capture something.
    void drop_captured()
    {
        std::erase_if(entries_, [](const Entry& e) { return !e.action.kept_by_copies(); });
    }

    // Listeners whose owner is gone no longer count.
    std::size_t size() const
    {
        return static_cast<std::size_t>(
            std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.owned || !e.owner.expired(); }));
    }
    bool empty() const { return size() == 0; }

    // Runs every action in the order added. Each runs guarded: one that throws is logged with
    // `origin` and the rest still run. Actions added or removed meanwhile take effect next time.
    void invoke(std::string_view origin, Args... args) const
    {
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (e.action && !(e.owned && e.owner.expired()))
                run_guarded(origin, [&] { e.action(args...); });
    }

private:
    template <class Argument>
    void bind_with_argument(Callback<void(Argument)> action, Argument argument)
    {
        const bool plain = action.kept_by_copies();
        auto call = [action = std::move(action), argument = std::move(argument)] { action(argument); };
        bind(plain ? Action::kept_by_copies(std::move(call)) : Action(std::move(call)));
    }

    struct Entry {
        int id = 0;
        bool bound = false;
        Action action;
        std::weak_ptr<int> owner;
        bool owned = false;
    };
    std::vector<Entry> entries_;
    int next_id_ = 1;
};

} // namespace engine
