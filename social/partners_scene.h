#pragma once
// The conversation partners: one row per person the user has exchanged messages with; a row
// opens the chat with that person.

#include <string>
#include <vector>

#include "core/data_models.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Engine;
class Image;
class Object;
class Text;
} // namespace engine

// One row's parts.
class MessagedUserLayout : public engine::Component {
public:
    engine::Ref<engine::Text> nickname;
    engine::Ref<engine::Text> date;
    engine::Ref<engine::Image> profile;
    engine::Ref<engine::Button> btn;
    void on_copied(const engine::ObjectCopy& copy) override;
};

// Partner rows are taller than the friend rows: a tap on one opens a chat.
inline constexpr float kPartnerRowSpacing = 88;

class MessagedPersonsList : public engine::Component {
public:
    engine::Ref<engine::Object> container;
    engine::Ref<engine::Object> personLayout;
    engine::Ref<engine::Object> Loading;

    void refresh();
    void goBack();

    // The other person of each row shown, in row order.
    const std::vector<std::string>& partnerIds() const { return partners; }

    void start() override;

private:
    void showLoading();
    void hideLoading();
    void onPersonsLoaded();
    void onPersonsFailed();
    void openChatWithPerson(std::size_t row);

    std::vector<MessagedPerson> entries;
    std::vector<std::string> partners;
};

void register_partners_scene(engine::Engine& e);
