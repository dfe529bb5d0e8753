#pragma once
// The friends and messages screens, registered over the shell's plain screens of those names.

namespace engine {
class Engine;
}

void register_social_message_scenes(engine::Engine& e);
