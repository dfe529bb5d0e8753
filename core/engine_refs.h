#pragma once
// The engine things the platform core points at. Scene objects and components are held through
// weak references (engine::Ref) that read as empty once they are destroyed; pictures and clips
// are shared assets, held by shared_ptr.

#include <memory>

#include "engine/core/ref.h"

namespace engine {
class Object;
class Component;
class Sprite;
class Button;
class Image;
class AudioSource;
class AudioClip;
} // namespace engine
