#pragma once
// PressEffect: a button that gives way before it acts. press() shrinks the element to changeSize
// of its rest size, grows it back, and only then runs its action: load a scene, switch objects on
// or off (and let a book lock check itself again), or nothing beyond the motion. Real time drives
// it, so it works on a paused screen. Then it disables itself.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

enum class PressAction : int { active = 0, load = 1, noting = 2 };

class PressEffect : public engine::Component {
public:
    struct objs {
        bool on = false;
        engine::Ref<engine::Object> obj;
    };

    float goSp = 2;
    float backSp = 2;
    float changeSize = 0.8f;
    int stat = 0; // 0 idle, 1 shrinking, 2 growing back or done
    PressAction effect = PressAction::noting;
    std::string sceneName = "start";
    std::vector<objs> obj1;
    engine::Ref<engine::Object> lockp;
    // How the scene is loaded and how lockp's book lock is asked to check itself again: the screen
    // that owns the button sets them (this component knows neither the navigation nor the lock).
    std::function<void(const std::string&)> load_scene;
    std::function<void(engine::Object&)> check_lock;

    void press();

protected:
    void start() override;
    void update() override;

private:
    void ShrinkStep();
    void ReleaseStep();
    void act();

    float currentSize = 0;
    float restSize = 0;
    engine::Vec3 restScale{};
};
