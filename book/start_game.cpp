/*
 * Asks the current SceneLoader for the story scene; without a loader nothing happens.
 */
#include "book/start_game.h"

#include "book/scene_loader.h"

void StartGame::StartBook()
{
    if (SceneLoader* loader = SceneLoader::sceneLoader.get())
        loader->LoadScene("Play");
}
