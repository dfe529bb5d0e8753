/*
 * Registers the friends, friend search, inbox, chat and partners screens with the engine through
 * one call, each by its own function.
 */
#include "social/social_message_scenes.h"

#include "social/chat_scene.h"
#include "social/find_friends_scene.h"
#include "social/friends_scenes.h"
#include "social/inbox_scenes.h"
#include "social/partners_scene.h"

void register_social_message_scenes(engine::Engine& e)
{
    register_friends_scenes(e);
    register_find_friends_scene(e);
    register_inbox_scenes(e);
    register_chat_scene(e);
    register_partners_scene(e);
}
