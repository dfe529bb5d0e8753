#pragma once
// Feeds SDL's events (keys, mouse, typed text, window changes) to the engine's input, in the
// engine's y-up screen pixels. The app calls pump() once before each frame. Fingers reach the
// engine through the mouse events SDL makes from them.

#include <SDL.h>

#include "engine/core/engine.h"

namespace engine {

enum class WhileHidden { Run, Wait };

struct PumpResult {
    bool quit = false; // the window was closed
};

class EventPump {
    // The window lost the focus: the app is in the background, as when it is minimised.
    bool unfocused_ = false;

public:
    // Reads every waiting event. With WhileHidden::Wait it blocks while the app is in the
    // background (the window hidden, minimised or without focus), so no frames run then; the
    // next frame counts the time away as its real delta.
    PumpResult pump(Engine& engine, WhileHidden mode);
    bool hidden() const { return hidden_ || unfocused_; }

private:
    bool handle(const SDL_Event& ev, Engine& engine);
    bool hidden_ = false;
};

} // namespace engine
