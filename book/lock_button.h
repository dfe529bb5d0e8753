#pragma once
// lockButton: a lockable book icon. Locked, it is dimmed and shows a lock; a tap runs an internet
// check and then asks the user to rate the app or visit a page (or opens the rating pane first);
// the book unlocks for good when the user comes back after more than 5 s away, or rates 1 to 4
// stars. The check has a time limit: no answer in time counts as no connection.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/event_system.h"

namespace engine {
class Object;
}
class GiveStarPane;

class lockButton : public engine::Component, public engine::PointerClickHandler {
public:
    std::string msg;
    std::string bookName;
    engine::Ref<engine::Object> lockIcon;
    std::string url;
    engine::Ref<GiveStarPane> starPanel;
    bool open = false;
    engine::Color iconColor = engine::Color::white();
    bool isUnlocked = false;

    // Where the internet check looks, and how long it waits (real seconds) for an answer.
    std::string checkUrl = "https://www.example.com/";
    float checkTimeLimit = 8;

    void CheckNet();
    void on_pointer_click(const engine::PointerEvent&) override;
    void OnPointerClick();
    void UnlockThisBook();

protected:
    void start() override;

private:
    engine::Routine CheckInternet();
    void OnNetChecked(bool online);
    engine::Ref<engine::Object> picture() const;
};
