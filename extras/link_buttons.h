#pragma once
// Two components that turn a button of any scene into a link button; the link is the argument
// the button's action passes. SocialClick pops the button with its ClickScale and opens the link
// 0.8 s of game time later; OpenWebPage fires the button's "Scale" animation and opens the link
// at once. Links go through the engine's opener, which refuses anything but web and store links.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
}

class SocialClick : public engine::Component {
public:
    static constexpr double kOpenDelay = 0.8;

    // Each press opens its own link after its own wait; leaving the scene first cancels it.
    void OpenUrl(const std::string& url);

private:
    engine::Routine OpenUrlLaterRoutine(std::string url);
};

class OpenWebPage : public engine::Component {
public:
    void OpenUrl(const std::string& url);
    // Always the scene "main menu", whatever scene came before.
    void BacToMain();

protected:
    void start() override;

private:
    engine::Ref<engine::Animator> buttonAnimator;
};
