#pragma once
// MainMenuUI: the storybook's home screen in the scene "start". It starts the platform, brings in
// the language panel on the very first visit, counts the visit, starts the menu music and bounces
// the book icons in one after another. It owns the busy indicator and the message box that the
// lock gate uses.

#include <string>
#include <vector>

#include "core/process_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}
class lockButton;

class MainMenuUI : public engine::Component {
public:
    inline static ProcessWideRef<MainMenuUI> instance;

    engine::Ref<engine::Object> loading;
    engine::Ref<engine::Object> dialougeBox;
    engine::Ref<engine::Object> aboutBtn;
    std::vector<engine::Ref<engine::Object>> allBooks;
    engine::Ref<engine::Object> langPanel;
    // Hidden while the first run's language strip is up: the strip sits where it is, and a
    // language comes first (choosing one loads the menu again).
    engine::Ref<engine::Object> playBtn;

    void OpenAbout();
    void Quit();
    void ShowAlert(const std::string& msgKey);
    void ShowDialouge(const std::string& msgKey, lockButton* target, const std::string& url, bool openDirectly);

protected:
    void awake() override;
    void start() override;

private:
    engine::Routine BounceBooks();
};
