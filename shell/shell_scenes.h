#pragma once
// Registers the platform shell's templates (the host object "ZomiqPrefabs/ZomiqInit" and the
// overlay canvas "ZomiqPrefabs/MainCanvas") and a plain screen for each platform scene, which the
// screens' own builders replace when they register later. It also registers the shell's upward
// calls (toasts, the doors) with the core.

#include <string>
#include <vector>

namespace engine {
class Engine;
}

void register_shell_scenes(engine::Engine& e);

// The platform scenes the shell registers, in a fixed order.
const std::vector<std::string>& platform_scene_names();
