#pragma once
// The scene "ZomiqLeaderBoard" (the top-score board) and its score row template.

namespace engine {
class Engine;
}

void register_leader_board_scene(engine::Engine& e);
