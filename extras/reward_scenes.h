#pragma once
// The reward screens of the platform, in place of the plain screens the shell registers for them.

namespace engine {
class Engine;
}

void register_reward_scenes(engine::Engine& e);
