#pragma once
// Named animations on a scene object, for screens that enable an animator or fire a trigger: a
// tile whose appearing animation starts when its animator is enabled, a button whose "Scale"
// trigger pops it. A clip is code that starts tweens on the object; the animator starts clips by
// name and stops the running one when another starts or the animator stops running. Not a state
// machine: no blending, no transitions, no layers.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/tween/tween.h"

namespace engine {

class Object;

// Starts the clip's tweens on `object` and gives back their handles, so they can be stopped. A
// clip gets the object it animates, so one that captures nothing serves a copy as well; a copied
// animator keeps only those (see callback.h).
using AnimationClip = Callback<std::vector<TweenHandle>(Object& object)>;

class Animator : public Component {
public:
    // The clip played each time the animator starts running: enabled, or its object activated.
    // Empty for none.
    std::string entry_clip;

    // Adds or replaces a clip.
    void add_clip(std::string name, AnimationClip clip);
    bool has_clip(std::string_view name) const;

    // Stops the running clip and plays `name` now. An unknown name is logged and stops nothing.
    // On an animator that is not running, the trigger waits until it runs.
    void set_trigger(std::string_view name);
    // Stops the running clip's tweens where they are.
    void stop();

    // The clip started last, while any of its tweens still runs; empty otherwise.
    const std::string& playing() const;

    void on_copied(const ObjectCopy&) override;

protected:
    void on_enable() override;
    void on_disable() override;

private:
    const AnimationClip* find(std::string_view name) const;
    void play(const std::string& name);

    std::vector<std::pair<std::string, AnimationClip>> clips_;
    std::string current_;
    std::vector<TweenHandle> running_;
    std::string waiting_trigger_;
};

} // namespace engine
