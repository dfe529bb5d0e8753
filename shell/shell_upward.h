#pragma once
// What the shell does for the core when asked from below: toasts on the overlay canvas, scene
// changes behind the doors and the wallet icons' flight. Registered in the core's UpwardCalls;
// register_shell_scenes does it.

void register_shell_upward_calls();
