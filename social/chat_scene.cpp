/*
 * Shows one conversation and lets the user add to it. The partner and the scene to return to come
 * from ZomiqCore, so the caller fills those in before loading this scene. Starting, pressing
 * Refresh and sending successfully meet in refresh, whose answer is copied into entries and handed
 * to a scroll list that draws rows by copying two hidden bubbles. The list asks back for each
 * row's kind, height and content, and those callbacks read entries and ownId through entryAt and
 * isMine. The builder at the end creates the objects and fills in the component's references.
 */
#include "social/chat_scene.h"

#include <algorithm>

#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/owner_bound.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/screen_kit.h"
#include "engine/ui/scroll_list.h"
#include "shell/account_kit.h"
#include "shell/overlay_kit.h"
#include "shell/screen_texts.h"
#include "social/messages_kit.h"

using engine::Object;

namespace {

// Bubbles stand this far apart, and grow with their text from this height.
constexpr float kBubbleGap = 12;
// A bubble's least height, also the list's estimate for rows. With the padding of 24, a text 30
// high needs 54 and gets 64, while one 90 high gets 114.
constexpr float kBubbleMinHeight = 64;
constexpr float kBubbleTextWidth = 340;
// Equals the label's 12 above plus 12 below set in make_bubble; change them together, or measured
// heights no longer fit the text.
constexpr float kBubblePadding = 24;

// Shows the login notice itself when it returns false, so a caller has only to stop.
bool logged_in_or_say_so()
{
    if (Zomiq::IsLoggedIn())
        return true;
    social::show_login_required();
    return false;
}

} // namespace

// Points the copied bubble at its own picture and label. Otherwise filling a row would write into
// the bubble it was copied from.
void messageLayoutHolder::on_copied(const engine::ObjectCopy& copy)
{
    img = copy.copy_of(img), text = copy.copy_of(text);
}

void ZomiqChatUI::start()
{
    // Without a partner's name the band keeps its own title.
    if (!ZomiqCore::get().chatPartnerName.empty())
        social::set_plain(title.get(), ZomiqCore::get().chatPartnerName);
    refresh();
}

void ZomiqChatUI::showLoading() { engine::set_shown(Loading, true); }

void ZomiqChatUI::hideLoading() { engine::set_shown(Loading, false); }

void ZomiqChatUI::refresh()
{
    // Without an account the platform sends nothing and never answers: say so instead of waiting.
    if (!logged_in_or_say_so()) {
        hideLoading();
        return;
    }
    showLoading();
    Zomiq::LoadConversation(ZomiqCore::get().chatPartnerId, engine::bound_to(*this, &ZomiqChatUI::onConversationLoaded),
                            engine::bound_to(*this, &ZomiqChatUI::onConversationFailed));
}

void ZomiqChatUI::onConversationLoaded()
{
    // Comes before the checks, so that every way out below has already taken the loading sign
    // away.
    hideLoading();
    auto latest = Zomiq::LatestResponse();
    if (!answered_ok(latest) || !latest->data) {
        social::show_info_dialog("ConnectionFailed");
        return;
    }
    const auto& sent = latest->data->senders;
    // An empty conversation leaves the bubbles of an earlier load as they are.
    if (!sent || sent->empty() || !container || !SenderLayout || !UserLayout)
        return;
    auto me = Zomiq::MyInfo();
    // Must be set before showBubbles, because isMine compares against it to choose the bubble. If
    // the user's details are not at hand it becomes empty, and every message is then drawn as the
    // partner's.
    ownId = me ? me.value().user_data.id : std::string();
    entries = *sent;
    showBubbles();
}

// Turns a list row into a place in entries, which runs the other way: with three entries, row 0
// reads entries[2], the oldest, and row 2 reads entries[0]. The index must be below
// entries.size().
const MessagedPerson& ZomiqChatUI::entryAt(std::size_t index) const { return entries[entries.size() - 1 - index]; }

bool ZomiqChatUI::isMine(std::size_t index) const { return !ownId.empty() && entryAt(index).sender_id == ownId; }

// Each bubble is as tall as its text needs, measured on the hidden bubble's own label.
float ZomiqChatUI::bubbleHeight(std::size_t index) const
{
    Object* original = isMine(index) ? UserLayout.get() : SenderLayout.get();
    auto* holder = original ? original->get_component<messageLayoutHolder>() : nullptr;
    if (!holder || !holder->text)
        return kBubbleMinHeight;
    // Uses the same string as fill_row, trailing space included, so the height measured here is
    // that of the text shown. The original's label is left holding it, which does not matter
    // because fill_row sets the text of each copy.
    social::set_plain(holder->text.get(), entryAt(index).message + " ");
    return std::max(kBubbleMinHeight, holder->text->preferred_size().y + kBubblePadding);
}

// The column runs down from the content's top, oldest first; the newest ends at the bottom.
void ZomiqChatUI::showBubbles()
{
    engine::ScrollList* list = social::list_of(*container);
    if (!list)
        return;
    // The order here gives row_kind its meaning: 0 picks SenderLayout, 1 picks UserLayout.
    list->row_originals = {SenderLayout, UserLayout};
    list->row_kind = [this](std::size_t i) -> std::size_t { return isMine(i) ? 1 : 0; };
    list->row_height = [this](std::size_t i) { return bubbleHeight(i); };
    list->estimated_row_height = kBubbleMinHeight;
    list->spacing = kBubbleGap;
    list->stick_to_end = true;
    list->fill_row = [this](Object& bubble, std::size_t i) {
        if (auto* holder = bubble.get_component<messageLayoutHolder>()) {
            social::set_plain(holder->text.get(), entryAt(i).message + " ");
            social::load_avatar(holder->img.get(), entryAt(i).sender_id);
        }
    };
    // The row count and entries have to change together, since entryAt counts back from the end of
    // entries.
    list->set_rows(entries.size());
    list->scroll_to_end();
}

void ZomiqChatUI::SnapScroll(Object& target)
{
    if (!container || !container->parent())
        return;
    const float view = container->parent()->transform().size().y;
    // Distance from the content's top to the bubble's lower edge; positions below the top are
    // negative. At -700 with a height of 64 this gives 764.
    const float bottom = -target.transform().anchored_position().y + target.transform().size_delta().y;
    const float total = container->transform().size_delta().y;
    // For that 764, a view of 600 and a content of 1000, the offset is 164, which puts the
    // bubble's lower edge at the view's. The clamp holds it between 0 and 400, and at 0 when the
    // content is shorter than the view.
    const float offset = std::clamp(bottom - view, 0.0f, std::max(0.0f, total - view));
    container->transform().set_anchored_position({0, offset});
}

void ZomiqChatUI::sendMessage()
{
    if (!logged_in_or_say_so())
        return;
    Zomiq::SendMessage(message ? message->text_utf8() : std::string(), ZomiqCore::get().chatPartnerId,
                       engine::bound_to(*this, &ZomiqChatUI::onChatMessageSent), engine::bound_to(*this, &ZomiqChatUI::onChatSendFailed));
    // Stays off until an answer or a failure comes back, so one press cannot be followed by a
    // second for the same text.
    if (sendBtn)
        sendBtn->set_interactable(false);
}

void ZomiqChatUI::onChatMessageSent()
{
    if (sendBtn)
        sendBtn->set_interactable(true);
    auto latest = Zomiq::LatestResponse();
    // A refused message keeps its text for another try.
    if (!answered_ok(latest)) {
        social::show_info_dialog("MessageNotSent");
        return;
    }
    if (message)
        message->set_text(u"");
    // The sent message is not added locally; it appears when the conversation is loaded again.
    refresh();
}

void ZomiqChatUI::onChatSendFailed()
{
    if (sendBtn)
        sendBtn->set_interactable(true);
    social::show_info_dialog("ConnectionFailed");
}

void ZomiqChatUI::onConversationFailed()
{
    hideLoading();
    if (sendBtn)
        sendBtn->set_interactable(true);
    social::show_info_dialog("ConnectionFailed");
}

void ZomiqChatUI::GoBack() { Zomiq::LoadScene(ZomiqCore::get().chatPreviousScene); }

namespace {

// A bubble: the author's picture at one side, the text on a rounded card beside it.
Object& make_bubble(Object& parent, const std::string& name, bool mine)
{
    Object& row = place(name, parent, {{0, 1}, {0, 0}, {500, kBubbleMinHeight}});
    auto& holder = row.add_component<messageLayoutHolder>();
    const float side = mine ? 1.0f : 0.0f;
    holder.img = &social::make_avatar(row, {side, 1}, {mine ? -4.0f : 4.0f, 0}, 56);
    holder.img->object().parent()->transform().set_pivot({side, 1});
    Object& card = place("Card", row, {{side, 0.5f}, {mine ? -68.0f : 68.0f, 0}, {kBubbleTextWidth + 32, 0}});
    // Stretches the card over the row's full height, so it follows whatever bubbleHeight returns.
    card.transform().set_anchors({side, 0}, {side, 1});
    card.transform().set_pivot({side, 0.5f});
    card.transform().set_size_delta({kBubbleTextWidth + 32, 0});
    social::add_card(card, corner_radius::bubble, mine ? palette::mint : engine::Color::white());
    Object& line = fill_parent("Text", card);
    // The side insets of 16 take 32 from the card's 372, leaving the 340 of kBubbleTextWidth.
    line.transform().set_offset_min({16, 12});
    line.transform().set_offset_max({-16, -12});
    holder.text = &add_label(line, "", type_size::detail, right_to_left_language() ? engine::TextAnchor::MiddleRight
                                                                     : engine::TextAnchor::MiddleLeft);
    mirror_for_language(row);
    row.set_active(false);
    return row;
}

void build_chat(engine::Scene&)
{
    social::ScreenFrame frame = social::make_screen("ChatTitle");
    ZomiqChatUI& ui = frame.root->add_component<ZomiqChatUI>();
    frame.back->on_click.bind(engine::bound_to(ui, &ZomiqChatUI::GoBack));
    ui.title = frame.title;
    Object& band = *frame.title->object().parent();
    social::make_text_button(band, "RefreshButton", {1, 0.5f}, {-16, 0}, {120, 80}, "RefreshText", palette::lavender,
                             engine::bound_to(ui, &ZomiqChatUI::refresh));
    frame.title->object().transform().set_anchored_position({0, 0});
    frame.title->object().transform().set_size_delta({230, 80});
    Object& body = *frame.body;
    // The wallet bar, when the game shows it, keeps the bottom strip.
    ui.container = &social::make_list(body, "Conversation", 20, 216);
    ui.scrollList = ui.container->parent()->parent();

    ui.SenderLayout = &make_bubble(body, "SenderLayout", false);
    ui.UserLayout = &make_bubble(body, "UserLayout", true);

    Object& bar = place("SendBar", body, {{0.5f, 0}, {0, 104}, {500, 96}});
    engine::InputField& field = key_field(bar, "Message", "ChatHint", 0);
    place(field.object(), {{0, 0.5f}, {0, 0}, {350, 92}});
    ui.message = &field;
    ui.sendBtn = &social::make_text_button(bar, "SendButton", {1, 0.5f}, {0, 0}, {136, 92}, "SendText", palette::teal,
                                           engine::bound_to(ui, &ZomiqChatUI::sendMessage));
    engine::submit_form_with(bar, *ui.sendBtn);
    mirror_for_language(bar);
    ui.Loading = &social::make_loading(*frame.root);
}

} // namespace

// FriendsUI::openChatWithFriend loads the scene by this name.
void register_chat_scene(engine::Engine& e) { e.register_scene("ZomiqChat", build_chat); }
