/*
 * Moves the game between the platform's scenes and keeps the scene names used for going back or
 * onward. The Show methods all end in LoadScene, some after putting data for the target scene into
 * ZomiqCore. LoadScene then either loads through the engine directly or, when UseSceneLoader is
 * set, plays a sound and hands over to LoadSceneUpward.
 */
#include "core/zomiq.h"

#include "core/from_zomiq.h"
#include "core/upward.h"
#include "core/zomiq_core.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

void Zomiq::LoadScene(const std::string& sceneName)
{
    engine::Engine& e = engine::Engine::current();
    // An unknown name is turned away before the canvas or the switching flag is touched, so a
    // failed call leaves the state as it was.
    if (!e.has_scene(sceneName)) {
        engine::log_error("there is no scene named '" + sceneName + "'; staying in '" + e.active_scene_name() + "'");
        return;
    }
    ActivateMainCanvas();
    if (!FromZomiq::get().UseSceneLoader) {
        e.load_scene_async(sceneName);
        return;
    }
    ZomiqCore& core = ZomiqCore::get();
    core.isSceneSwitching = true;
    PlaySceneLoadSound();
    // On this path the method returns with isSceneSwitching still true and does not deactivate the
    // canvas. Both must be ended by whoever finishes the transition.
    if (UpwardCalls::get().scene_transition) {
        LoadSceneUpward(sceneName);
        return;
    }
    // Without doors the scene still changes, and nothing is left holding the canvas.
    core.isSceneSwitching = false;
    LoadSceneUpward(sceneName);
    DeActivateMainCanvas();
}

void Zomiq::PlaySceneLoadSound()
{
    // The test is repeated here because the method can also be called apart from LoadScene.
    if (!FromZomiq::get().UseSceneLoader)
        return;
    if (auto& source = ZomiqCore::get().sceneLoadSource)
        source->play();
}

void Zomiq::ShowLeagueScene() { LoadScene("ZomiqLeagues"); }
void Zomiq::ShowFriendsScene() { LoadScene("ZomiqFriends"); }
void Zomiq::ShowFriendsRequestScene() { LoadScene("ZomiqFriendsRequests"); }
void Zomiq::ShowNewFriendScene() { LoadScene("ZomiqNewFriend"); }
void Zomiq::ShowChatScene() { LoadScene("ZomiqChat"); }
void Zomiq::ShowMessagesListScene() { LoadScene("ZomiqMessagesList"); }
void Zomiq::ShowSendMessageScene() { LoadScene("ZomiqSendMessage"); }
void Zomiq::ShowSendMessageScene(const FriendModel& recipient)
{
    // Stored before the load starts, so the recipient is already in place when the new scene first
    // looks for it.
    ZomiqCore::get().messageRecipient = recipient;
    LoadScene("ZomiqSendMessage");
}
void Zomiq::ShowLeaderBoardScene(const std::string& level)
{
    // The level has to be set before LoadScene for the same reason as the message recipient.
    ZomiqCore::get().currentLevel = level;
    LoadScene("ZomiqLeaderBoard");
}
void Zomiq::ShowProfileScene() { LoadScene("ZomiqProfileScene"); }
void Zomiq::ShowShopScene() { LoadScene("ZomiqShop"); }
void Zomiq::ShowDailyGiftScene()
{
    init();
    LoadScene("ZomiqDailyGiftScene");
}
void Zomiq::ShowSocialMediaScene() { LoadScene("ZomiqSocialMedia"); }
void Zomiq::ShowSocialMedia() { LoadScene("ZomiqSocialMedia"); }
void Zomiq::ShowMoreGamesScene() { LoadScene("ZomiqMoreGames"); }

// Each use defines a getter and a setter for the ZomiqCore field of the same name: LoginNextScene
// gives getLoginNextScene and setLoginNextScene. The argument must be spelled exactly like the
// field, and both methods must be declared in Zomiq.
#define ZOMIQ_SCENE_NAME(Name)                                                                                        \
    std::string Zomiq::get##Name() { return ZomiqCore::get().Name; }                                                \
    void Zomiq::set##Name(const std::string& name) { ZomiqCore::get().Name = name; }

ZOMIQ_SCENE_NAME(LoginNextScene)
ZOMIQ_SCENE_NAME(LeaguePreviouseScene)
ZOMIQ_SCENE_NAME(ProfilePreviouseScene)
ZOMIQ_SCENE_NAME(FriendsPreviouseScene)
ZOMIQ_SCENE_NAME(MessagesPreviouseScene)
ZOMIQ_SCENE_NAME(SendMessagePreviouseScene)
ZOMIQ_SCENE_NAME(LeaderBoardPreviouseScene)
ZOMIQ_SCENE_NAME(LeaderBoardNextScene)
ZOMIQ_SCENE_NAME(DashBoardPreviouseScene)
ZOMIQ_SCENE_NAME(SocialMediaPreviouseScene)

#undef ZOMIQ_SCENE_NAME
