#include "app/scenes.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

// Stands in for the real first screen until it exists: it only counts its frames.
class PlaceholderScreen : public engine::Component {
protected:
    void start() override { engine::log_info("placeholder screen started"); }
    void update() override { ++frames_; }

private:
    long frames_ = 0;
};

} // namespace

void register_scenes(engine::Engine& e)
{
    e.register_scene("placeholder", [](engine::Scene&) {
        engine::create_object("Placeholder").add_component<PlaceholderScreen>();
    });
}

std::string first_scene_name() { return "placeholder"; }
