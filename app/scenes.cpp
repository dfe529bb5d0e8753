#include "app/scenes.h"

#include "book/book_scenes.h"
#include "engine/core/engine.h"

void register_scenes(engine::Engine& e)
{
    register_book_scenes(e);
}

std::string first_scene_name() { return kSplashScene; }
