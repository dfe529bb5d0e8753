#pragma once
// DialougeBox: the menu's own message box: an alert with OK, or a question with Yes and No whose
// Yes opens a link and then waits for the user to come back; the first frame after an absence of
// more than 5 s of real time unlocks the box's target book.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
class Text;
}
class lockButton;

class DialougeBox : public engine::Component {
public:
    engine::Ref<engine::Object> okBtn;
    engine::Ref<engine::Object> yesBtn;
    engine::Ref<engine::Object> noBtn;
    engine::Ref<engine::Text> msgTxt;
    std::string actionUrl;
    engine::Ref<lockButton> pendingBook;
    bool waitingForReturn = false;

    void ShowAlert(const std::string& msgKey);
    void SetUpMsg(const std::string& msgKey, const std::string& url, lockButton* target, bool openDirectly);
    void DoAction();
    void HideBox();

protected:
    void update() override;

private:
    void set_message(const std::string& msgKey);
    void come_in();
};
