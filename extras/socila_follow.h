#pragma once
// SocilaFollow: the menu scenes' small helper. When its scene starts it asks for the in-house ad
// overlay, at most once per 300 s of game time and never in the scene "About"; it also carries
// the actions of the About button and of the About scene's back button.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
class Object;
} // namespace engine

class SocilaFollow : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audio; // plays the greeting
    engine::Ref<engine::Object> backBtn;    // carries a PunchEffect
    // The game clock when an ad was last asked for; one value for the process, never stored.
    inline static float LastShownAd = 0;

    // Asks for the About scene.
    void OpenAbout();
    // Punches the back button and asks for the named scene at once.
    void BackToStart(const std::string& sceneName);

protected:
    void start() override;
};
