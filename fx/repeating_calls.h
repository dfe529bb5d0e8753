#pragma once
// The repeating schedules of the shake and punch components: a call after a delay and then at a
// fixed rate, in game time, for the component's whole life. The engine stops a component's
// calls when it is disabled; resume() starts them again when it is enabled, so a panel that is
// hidden and shown keeps its element shaking.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"

class RepeatingCalls {
public:
    // Calls `fn` after `delay` seconds and then every `rate` seconds. A rate of 0 or less calls
    // once: a repeat every frame would restart the motion before it shows.
    void add(engine::Component& owner, std::function<void()> fn, double delay, double rate);
    // From the owner's on_enable: each repeating schedule goes on one interval later; a single
    // call that had not happened yet waits its whole delay again.
    void resume(engine::Component& owner);

private:
    struct Schedule {
        std::function<void()> fn;
        double delay = 0;
        double rate = 0;
        bool called = false;
    };
    static void start(engine::Component& owner, const std::shared_ptr<Schedule>& s, double delay);

    std::vector<std::shared_ptr<Schedule>> schedules_;
};
