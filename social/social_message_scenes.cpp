#include "social/social_message_scenes.h"

#include "social/friends_scenes.h"
#include "social/inbox_scenes.h"

void register_social_message_scenes(engine::Engine& e)
{
    register_friends_scenes(e);
    register_inbox_scenes(e);
}
