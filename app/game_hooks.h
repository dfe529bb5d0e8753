#pragma once
// The storybook's bodies of the platform's game hooks: what happens when the platform starts, on
// an installation's first visit of the log-in screen and when a league's game is started.

// Sets the hooks of FromZomiq; call before the platform starts.
void install_game_hooks();
