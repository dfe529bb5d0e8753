/*
 * Passes the scene name to the shared fade loader; without a loader, Back does nothing.
 */
#include "book/load_scene.h"

#include "book/scene_loader.h"

void loadScene::Back()
{
    if (SceneLoader* loader = SceneLoader::sceneLoader.get())
        loader->LoadScene(name);
}
