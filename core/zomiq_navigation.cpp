#include "core/zomiq.h"

#include "core/upward.h"

// Behind the doors once the door loader has registered itself; directly until then.
void Zomiq::LoadScene(const std::string& sceneName)
{
    LoadSceneUpward(sceneName);
}
