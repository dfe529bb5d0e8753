#pragma once
// Registers every scene and template of the app with the engine.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

void register_scenes(engine::Engine& e);
std::string first_scene_name();
// The file of the picture that fills the screen behind a scene; empty when it has none of its own.
std::filesystem::path background_file(const std::string& scene);
// Every scene register_scenes registers, the first one first.
std::vector<std::string> scene_names();
