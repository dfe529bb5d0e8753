#pragma once
// LogOutSceneUi: the profile scene's controller (wallet, nickname, platform logos, the player's
// web page, Back, and a log-out that first syncs what is unsent). GoToLogin: a button placed in
// front of a feature that needs an account.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
class Text;
} // namespace engine

class LogOutSceneUi : public engine::Component {
public:
    engine::Ref<engine::Text> coins;
    engine::Ref<engine::Text> gems;
    engine::Ref<engine::Text> name;
    std::vector<engine::Ref<engine::Object>> zomiq;
    engine::Ref<engine::Object> Loading;
    engine::Ref<engine::Text> LogOutText;
    // The platform's web site, whose "/player/<nickname>" is the player's page; empty: the
    // server root.
    std::string playerSite;

    void LogOut();
    void GoBack();
    void OpenUrl();

protected:
    void start() override;
};

class GoToLogin : public engine::Component {
public:
    engine::Ref<engine::Object> Target;

protected:
    void start() override;
};

// Builds the scene "ZomiqProfileScene".
void build_profile_scene();
