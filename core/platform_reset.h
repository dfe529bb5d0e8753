#pragma once
// Puts every piece of the platform's process-wide state back to how a fresh process has it:
// the core state and the bookkeeping beside it (platform_state.h), the game's settings, the
// built-in keys, the services pointers, the upward calls (the server link among them), every
// ProcessWide value of the layers above core (process_wide.h), and the engine's replaceable
// clock and link opener. Tests call it before and after each test.

void ResetPlatformState();
