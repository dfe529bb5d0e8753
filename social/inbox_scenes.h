/*
 * Declares the inbox and compose components, whose public references are filled in by the scene
 * builders before the screens are used. Each one pairs public actions for buttons with private
 * handlers for replies, and has a busy flag that drives its loading panel.
 */
#pragma once
// The inbox with its full-message panel, and the compose screen.

#include <optional>
#include <string>
#include <vector>

#include "core/data_models.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Engine;
class Image;
class InputField;
class Object;
class Text;
} // namespace engine

class MessagesListUI : public engine::Component {
public:
    engine::Ref<engine::Object> LoadingPanel;
    engine::Ref<engine::Object> MessagesContent;
    engine::Ref<engine::Object> MessageLayout;
    engine::Ref<engine::Object> MessageInfoGroup;
    engine::Ref<engine::Object> Alert;
    engine::Ref<engine::Text> AlertText;
    engine::Ref<engine::Image> SenderImage;
    engine::Ref<engine::Text> SenderName;
    engine::Ref<engine::Text> SenderMsg;
    engine::Ref<engine::Button> SendBtn;

    void Refresh();
    void ShowAlert(const std::string& text);
    void HideAlert();
    void HideMessageInfo();
    void getBack();
    void openMessage(std::size_t index);

    bool loading() const { return isLoading; }
    const std::optional<MessagesModel>& shown() const { return shownMessage; }

    void start() override;
    void update() override;

private:
    void onMessagesLoaded();
    void buildMessageList();
    void onFullMessageLoaded();
    void onFullMessageFailed();
    void replyToSender();

    // Starts true because the inbox begins with a request; when nobody is logged in, start clears
    // it.
    bool isLoading = true;
    bool isMessageShown = false;
    // Empty until a cache or an answer supplies a list. A list with no entries is a different
    // state, and buildMessageList treats the two differently.
    std::optional<std::vector<MessagesModel>> messages;
    // Keeps its value after the panel closes, so isMessageShown and not this field tells whether a
    // message is on screen.
    std::optional<MessagesModel> shownMessage;
};

class SendMessageUI : public engine::Component {
public:
    engine::Ref<engine::Image> userProfile;
    engine::Ref<engine::Text> Nickname;
    engine::Ref<engine::InputField> Message;
    engine::Ref<engine::Object> Alert;
    engine::Ref<engine::Text> AlertText;
    engine::Ref<engine::Object> LoadingPanel;

    void SendMessage();
    void MessageSentCallBack();
    void getBack();
    void HideAlert();

    bool sending() const { return isSending; }

    void start() override;
    void update() override;

private:
    void showAlertText(const std::string& text);
    void onSendFailed();

    // Starts false, unlike the inbox flag, since compose waits for the user before it sends.
    bool isSending = false;
    FriendModel recipient;
};

void register_inbox_scenes(engine::Engine& e);
