#pragma once
// SocilaFollow: the menu scenes' small helper. When its object is made it greets in the current
// language; when its scene starts it asks for the in-house ad overlay, at most once per 300 s of
// game time and never in the scene "About"; it also carries the actions of the About button and
// of the About scene's back button.

#include <string>

#include "core/process_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
class Object;
} // namespace engine

// Gives the menu "start" and "About" their SocilaFollow with the greeting clips, from now on.
void attach_menu_greeting();

class SocilaFollow : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audio; // plays the greeting; added before this component
    engine::Ref<engine::Object> backBtn;    // carries a PunchEffect
    // The game clock when an ad was last asked for; one value for the process, never stored.
    inline static ProcessWide<float> LastShownAd{0};

    // Plays the first clip of the AllLangSounds entry named `code` on this object, when there is
    // one; nothing otherwise.
    void PlayGreeting(const std::string& code);
    // Asks for the About scene.
    void OpenAbout();
    // Punches the back button and asks for the named scene at once.
    void BackToStart(const std::string& sceneName);

protected:
    void awake() override;
    void start() override;
};
