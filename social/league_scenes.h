#pragma once
// The competition screens' scenes: "ZomiqLeagues" (league cards, overview and join) and
// "ZomiqLeaderBoard" (the top-score tables), replacing the shell's plain screens of those names.

namespace engine {
class Engine;
}

// Registers the scenes and their row templates; call after the shell's scenes.
void register_social_league_scenes(engine::Engine& e);
