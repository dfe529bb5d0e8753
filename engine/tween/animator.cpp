/*
 * Runs one named clip at a time by holding the tween handles it returned; the clips sit in a flat
 * list of name and clip pairs. Triggers and enabling both lead to play, which calls stop before it
 * starts anything, so two clips do not drive the object together. While the component is not
 * running, a trigger is only remembered, and on_enable picks it up.
 */
#include "engine/tween/animator.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

void Animator::add_clip(std::string name, AnimationClip clip)
{
    for (auto& [n, c] : clips_) {
        if (n == name) {
            c = std::move(clip);
            return;
        }
    }
    clips_.emplace_back(std::move(name), std::move(clip));
}

const AnimationClip* Animator::find(std::string_view name) const
{
    for (auto& [n, c] : clips_)
        if (n == name)
            return &c;
    return nullptr;
}

bool Animator::has_clip(std::string_view name) const { return find(name) != nullptr; }

void Animator::set_trigger(std::string_view name)
{
    if (!find(name)) {
        log_warning("animator on '" + this->name() + "' has no clip '" + std::string(name) + "'");
        return;
    }
    if (!is_active_and_enabled()) {
        // There is one slot: a second trigger before the animator runs replaces the first.
        waiting_trigger_ = std::string(name);
        return;
    }
    play(std::string(name));
}

void Animator::play(const std::string& name)
{
    stop();
    const AnimationClip* clip = find(name);
    if (!clip || !*clip)
        return;
    current_ = name;
    run_guarded("animation '" + name + "' on '" + this->name() + "'", [&] { running_ = (*clip)(object()); });
}

void Animator::stop()
{
    for (auto& h : running_)
        h.kill();
    running_.clear();
    current_.clear();
    std::erase_if(clips_, [](const auto& clip) { return !clip.second.kept_by_copies(); });
}

const std::string& Animator::playing() const
{
    static const std::string none;
    // current_ keeps its name after the tweens finish by themselves, so the handles decide whether
    // it still counts.
    bool any = std::any_of(running_.begin(), running_.end(), [](const TweenHandle& h) { return h.is_active(); });
    return any ? current_ : none;
}

void Animator::on_enable()
{
    // Emptied before playing so that it fires once; a waiting trigger wins over entry_clip.
    std::string trigger = std::exchange(waiting_trigger_, {});
    if (!trigger.empty())
        play(trigger);
    else if (!entry_clip.empty())
        play(entry_clip);
}

void Animator::on_disable() { stop(); }

void Animator::on_copied(const ObjectCopy&)
{
    // The original's tweens drive the original; the copy starts with none.
    running_.clear();
    current_.clear();
    std::erase_if(clips_, [](const auto& clip) { return !clip.second.kept_by_copies(); });
}

} // namespace engine
