#pragma once
// Feeds SDL's events (keys, mouse and wheel, fingers, typed and composed text, window changes)
// to the engine's input, in the engine's y-up screen pixels. The app calls pump() once before
// each frame. The first finger down drives the pointer, as the mouse does (SDL's own mouse events
// made from fingers are dropped so a tap is not seen twice); further fingers are touches 1, 2...

#include <cstdint>
#include <map>

#include "engine/core/engine.h"

union SDL_Event;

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
    // next frame counts the time away as its real delta. Sound pauses while the app is in the
    // background and goes on where it was on return (Audio::set_in_background).
    PumpResult pump(Engine& engine, WhileHidden mode);
    bool hidden() const { return hidden_ || unfocused_; }

private:
    bool handle(const SDL_Event& ev, Engine& engine);
    void finger(const SDL_Event& ev, Engine& engine);
    void tell_audio(Engine& engine);
    bool hidden_ = false;
    bool audio_told_hidden_ = false;
    std::map<std::int64_t, int> fingers_; // SDL finger id to touch id; 0 is the pointer
    int next_touch_ = 1;
};

} // namespace engine
