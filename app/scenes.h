#pragma once
// Registers every scene and template of the app with the engine.

#include <string>

namespace engine {
class Engine;
}

void register_scenes(engine::Engine& e);
std::string first_scene_name();
