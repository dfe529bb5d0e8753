#include "core/zomiq.h"

#include "engine/core/engine.h"

// Until the door loader exists, scenes load directly.
void Zomiq::LoadScene(const std::string& sceneName)
{
    engine::Engine::current().load_scene_async(sceneName);
}
