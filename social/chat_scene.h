#pragma once
// The chat with one partner: the conversation as a column of bubbles (the user's own and the
// partner's, each with its author's picture), an input field and a send button.

#include <string>
#include <vector>

#include "core/data_models.h"

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
class Engine;
class Image;
class InputField;
class Object;
class Text;
} // namespace engine

// One bubble's parts.
class messageLayoutHolder : public engine::Component {
public:
    engine::Ref<engine::Image> img;
    engine::Ref<engine::Text> text;
    void on_copied(const engine::ObjectCopy& copy) override;
};

class ZomiqChatUI : public engine::Component {
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::InputField> message;
    engine::Ref<engine::Object> SenderLayout;
    engine::Ref<engine::Object> UserLayout;
    engine::Ref<engine::Object> container;
    engine::Ref<engine::Object> Loading;
    engine::Ref<engine::Button> sendBtn;
    engine::Ref<engine::Object> scrollList;

    void refresh();
    void sendMessage();
    void GoBack();
    // Moves the conversation so that the bubble is in view, the newest at the bottom edge.
    void SnapScroll(engine::Object& target);

    void start() override;

private:
    void showLoading();
    void hideLoading();
    void onConversationLoaded();
    void onConversationFailed();
    void onChatMessageSent();
    void onChatSendFailed();
    void showBubbles();
    float bubbleHeight(std::size_t index) const;
    const MessagedPerson& entryAt(std::size_t index) const;
    bool isMine(std::size_t index) const;

    // The conversation shown, newest first as the server sends it; the list shows it oldest first.
    std::vector<MessagedPerson> entries;
    std::string ownId;
};

void register_chat_scene(engine::Engine& e);
