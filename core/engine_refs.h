#pragma once
// The engine things the platform core points at, always through weak references (engine::Ref)
// that read as empty once the thing is destroyed. Objects and components are the engine's own;
// pictures, buttons and audio are declared here ahead of the engine modules that define them.

#include "engine/core/ref.h"

namespace engine {
class Object;
class Component;
class Sprite;
class Button;
class AudioSource;
class AudioClip;
} // namespace engine
