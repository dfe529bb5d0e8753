#pragma once
// Registers every scene and template of the app with the engine.

#include <string>
#include <vector>

namespace engine {
class Engine;
}

void register_scenes(engine::Engine& e);
std::string first_scene_name();
// Every scene register_scenes registers, the first one first.
std::vector<std::string> scene_names();
