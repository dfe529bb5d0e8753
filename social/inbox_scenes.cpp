/*
 * Runs the inbox and the compose screen and builds both from code. The inbox draws cached messages
 * first and the server's when they come; a tapped row requests the full text, and the panel that
 * then opens offers a reply, which leads on to compose. Success callbacks carry no arguments, so
 * their handlers read the answer from Zomiq::LatestResponse. Handlers only set a busy flag, which
 * update copies to the loading panel. Both start methods hide the wallet, and both getBack methods
 * show it again before they change the scene.
 */
#include "social/inbox_scenes.h"

#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/owner_bound.h"
#include "engine/ui/button.h"
#include "shell/screen_texts.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/screen_kit.h"
#include "shell/overlay_kit.h"
#include "social/messages_kit.h"
#include "text/typed_text.h"

using engine::Object;

namespace {

// Texts are counted as the input field holds them, in 16-bit units.
constexpr std::size_t kShortestMessage = 4;

} // namespace

// ---- Inbox ----

void MessagesListUI::start()
{
    if (Zomiq::IsLoggedIn()) {
        Refresh();
    } else {
        // The flag starts true and no request goes out on this path, so without this line nothing
        // would take the loading panel down.
        isLoading = false;
        social::show_login_required();
    }
    Zomiq::HideUserWallet();
}

void MessagesListUI::update()
{
    // The panel follows the flag on every update, so the handlers need not touch the panel
    // themselves.
    if (LoadingPanel)
        LoadingPanel->set_active(isLoading);
}

void MessagesListUI::Refresh()
{
    // One call does two things: it returns a cached answer at once if there is one, and it starts
    // the request whose outcome reaches one of the two callbacks.
    auto cached = Zomiq::MyMessages(engine::bound_to(*this, &MessagesListUI::onMessagesLoaded), engine::bound_to(*this, [this] {
        isLoading = false;
        ShowAlert(Zomiq::translate("ConnectionFailed"));
        buildMessageList();
    }));
    if (cached)
        messages = cached.value().My_messages;
    // The cached rows show while the request runs; the panel stays until the answer.
    isLoading = true;
    // Only a cache with rows is drawn early. With no list at all, buildMessageList would raise the
    // EmptyMessages alert before the server has answered.
    if (messages && !messages->empty())
        buildMessageList();
    Zomiq::Toast(Zomiq::translate("gettingMessages"), 2);
}

void MessagesListUI::onMessagesLoaded()
{
    isLoading = false;
    auto latest = Zomiq::LatestResponse();
    // The answer counts only if it is OK, has data and holds a message list. Otherwise messages
    // keeps what it had, so cached rows are drawn again below the alert.
    if (answered_ok(latest) && latest->data && latest->data->My_messages)
        messages = *latest->data->My_messages;
    else
        ShowAlert(Zomiq::translate("ConnectionFailed"));
    buildMessageList();
}

void MessagesListUI::buildMessageList()
{
    if (!MessagesContent || !MessageLayout)
        return;
    // No value means that no list is held, which differs from a list with zero entries. Asking for
    // zero rows here keeps the lambda further down from dereferencing an empty optional.
    if (!messages) {
        social::show_rows(*MessagesContent, *MessageLayout, 0, {});
        ShowAlert(Zomiq::translate("EmptyMessages"));
        return;
    }
    // The filler reads messages by index through this, so the rows match the list only as long as
    // this method runs again after the list changes.
    social::show_rows(*MessagesContent, *MessageLayout, messages->size(), [this](Object& row, std::size_t i) {
        const MessagesModel& m = (*messages)[i];
        // Parts are found by position in the template from build_inbox: 0 is the mark, 1 the
        // nickname, 2 the date, 3 the abstract and 4 the "New" label. Moving a child there puts
        // texts in the wrong place here.
        auto text_of = [&row](std::size_t child) {
            Object* o = row.child(child);
            return o ? o->get_component<engine::Text>() : nullptr;
        };
        social::set_plain(text_of(1), m.NickName);
        social::set_plain(text_of(2), m.created_at);
        social::set_plain(text_of(3), m.abstracted);
        // The read state is text, not a number: "0" shows the "New" caption, and any other value
        // writes an empty string over the template's label.
        show_text(text_of(4), m.readed == "0" ? Zomiq::translate("New") : "");
        if (auto* button = row.get_component<engine::Button>())
            button->on_click.add(*this, [this, i] { openMessage(i); });
    });
}

void MessagesListUI::openMessage(std::size_t index)
{
    // A row keeps the index it was built with, while Refresh may since have put a shorter list, or
    // none, in place. With two messages left, a press on old row 2 stops here.
    if (!messages || index >= messages->size())
        return;
    isLoading = true;
    // The row holds just the abstract, so the full text is requested by message id. The panel
    // opens in onFullMessageLoaded, not here.
    Zomiq::MessageText((*messages)[index].message_id, engine::bound_to(*this, &MessagesListUI::onFullMessageLoaded),
                       engine::bound_to(*this, &MessagesListUI::onFullMessageFailed));
}

void MessagesListUI::onFullMessageFailed()
{
    isLoading = false;
    ShowAlert(Zomiq::translate("Error"));
}

void MessagesListUI::onFullMessageLoaded()
{
    isLoading = false;
    auto latest = Zomiq::LatestResponse();
    const MainModel* data = answered_ok(latest) && latest->data ? &*latest->data : nullptr;
    // The server names the full message either way.
    const std::optional<MessagesModel>* full = !data ? nullptr : data->My_message ? &data->My_message : &data->full_message;
    // Two tests are needed: full is null when there is no usable answer, and it can point to an
    // empty optional when My_message is absent and full_message is absent too.
    if (!full || !*full) {
        ShowAlert(Zomiq::translate("Error"));
        return;
    }
    // full points into the response, so the message is copied. The reply button needs the sender's
    // name and id long after this handler has returned.
    shownMessage = **full;
    isMessageShown = true;
    if (MessageInfoGroup)
        MessageInfoGroup->set_active(true);
    social::set_plain(SenderName.get(), shownMessage->NickName);
    social::load_avatar(SenderImage.get(), shownMessage->user_id);
    social::set_plain(SenderMsg.get(), shownMessage->text);
    if (SendBtn) {
        // One press opens compose once, however many messages were opened before.
        SendBtn->on_click.remove_all();
        SendBtn->on_click.add(*this, [this] { replyToSender(); });
    }
}

void MessagesListUI::replyToSender()
{
    if (!shownMessage)
        return;
    // Compose needs just a name and an id, so the other fields of the friend record keep their
    // defaults.
    FriendModel sender;
    sender.NickName = shownMessage->NickName;
    sender.id = shownMessage->user_id;
    // Recorded before the scene changes, so that the back button of compose has the inbox to
    // return to.
    Zomiq::setSendMessagePreviouseScene("ZomiqMessages");
    Zomiq::ShowSendMessageScene(sender);
}

void MessagesListUI::ShowAlert(const std::string& text)
{
    show_text(AlertText.get(), text);
    if (Alert)
        Alert->set_active(true);
}

void MessagesListUI::HideAlert()
{
    if (Alert)
        Alert->set_active(false);
}

void MessagesListUI::HideMessageInfo()
{
    // The flag has to drop together with the panel, because getBack uses it to choose between
    // closing the panel and leaving the screen.
    isMessageShown = false;
    if (MessageInfoGroup)
        MessageInfoGroup->set_active(false);
}

void MessagesListUI::getBack()
{
    // Back works in two steps: with a message open, the first press returns to the list and the
    // second leaves the inbox.
    if (isMessageShown) {
        HideMessageInfo();
        return;
    }
    Zomiq::ShowUserWallet();
    Zomiq::LoadScene(Zomiq::getMessagesPreviouseScene());
}

// ---- Compose ----

void SendMessageUI::start()
{
    // Without a stored recipient the default record stays, its id is empty, and the avatar request
    // below is skipped.
    if (ZomiqCore::get().messageRecipient)
        recipient = *ZomiqCore::get().messageRecipient;
    social::set_plain(Nickname.get(), recipient.NickName);
    if (!recipient.id.empty())
        social::load_avatar(userProfile.get(), recipient.id);
    Zomiq::HideUserWallet();
}

void SendMessageUI::update()
{
    if (LoadingPanel)
        LoadingPanel->set_active(isSending);
}

void SendMessageUI::SendMessage()
{
    const std::u16string text = Message ? Message->text() : std::u16string();
    // The length is taken in 16-bit units and nothing is trimmed: "abc" is 3 and refused, "abcd"
    // is 4 and passes, and two emoji of two units each pass as well. A missing field gives length
    // 0 and returns here, so Message is set when the send call below uses it.
    if (text.size() < kShortestMessage) {
        showAlertText(Zomiq::translate("ShortMessage"));
        return;
    }
    // The check above counts the UTF-16 text, but the message goes out as UTF-8, where the same
    // text can have a different length.
    Zomiq::SendMessage(Message->text_utf8(), recipient.id, engine::bound_to(*this, &SendMessageUI::MessageSentCallBack),
                       engine::bound_to(*this, &SendMessageUI::onSendFailed));
    isSending = true;
}

void SendMessageUI::MessageSentCallBack()
{
    auto latest = Zomiq::LatestResponse();
    // Getting a reply is not yet success: the server may have refused the message, so the answer
    // decides which text is shown.
    showAlertText(Zomiq::translate(answered_ok(latest) ? "MessageSent" : "MessageNotSent"));
    isSending = false;
}

void SendMessageUI::onSendFailed()
{
    showAlertText(Zomiq::translate("MessageNotSent"));
    isSending = false;
}

void SendMessageUI::getBack()
{
    Zomiq::ShowUserWallet();
    Zomiq::LoadScene(Zomiq::getSendMessagePreviouseScene());
}

void SendMessageUI::showAlertText(const std::string& text)
{
    show_text(AlertText.get(), text);
    if (Alert)
        Alert->set_active(true);
}

void SendMessageUI::HideAlert()
{
    if (Alert)
        Alert->set_active(false);
}

// ---- Scenes ----

namespace {

void build_inbox(engine::Scene&)
{
    social::ScreenFrame frame = social::make_screen("InboxTitle");
    MessagesListUI& ui = frame.root->add_component<MessagesListUI>();
    frame.back->on_click.bind(engine::bound_to(ui, &MessagesListUI::getBack));
    Object& body = *frame.body;
    ui.MessagesContent = &social::make_list(body, "MessagesList", 20, 20);

    // This row is the pattern that show_rows gets. The order in which its children are placed is
    // what buildMessageList counts on, so a new part belongs after "New".
    Object& row = place("MessageLayout", body, {{0, 1}, {0, 0}, {500, 56}});
    social::add_card(row, corner_radius::card, engine::Color::white());
    Object& dot = place("Mark", row, {{0, 0.5f}, {10, 0}, {12, 40}});
    dot.add_component<engine::Image>().set_color(palette::sun);
    add_label(place("NickName", row, {{0, 1}, {32, -2}, {260, 28}}), "", type_size::small,
              engine::TextAnchor::MiddleLeft);
    add_label(place("Date", row, {{1, 1}, {-12, -2}, {170, 26}}), "", type_size::stamp, engine::TextAnchor::MiddleRight);
    add_label(place("Abstract", row, {{0, 0}, {32, 2}, {340, 26}}), "", type_size::caption, engine::TextAnchor::MiddleLeft);
    add_label(place("New", row, {{1, 0}, {-12, 2}, {100, 26}}), "", type_size::caption, engine::TextAnchor::MiddleRight)
        .set_color(palette::coral);
    row.add_component<engine::Button>();
    mirror_for_language(row);
    // The pattern itself stays hidden, so that it doesn't appear in the body as a blank message.
    row.set_active(false);
    ui.MessageLayout = &row;

    Object& info = fill_parent("MessageInfoGroup", body);
    info.add_component<engine::Image>().set_color(palette::cream);
    Object& panel = place("Panel", info, {{0.5f, 0.5f}, {0, 20}, {500, 700}});
    panel.add_component<engine::Image>().set_sprite(overlay_picture("dialog_panel"));
    ui.SenderImage = &social::make_avatar(panel, {0.5f, 1}, {0, -30}, 140);
    ui.SenderName = &add_label(place("SenderName", panel, {{0.5f, 1}, {0, -180}, {440, 50}}), "", type_size::lead);
    ui.SenderMsg = &add_label(place("SenderMsg", panel, {{0.5f, 0.5f}, {0, -20}, {440, 300}}), "", type_size::label,
                              engine::TextAnchor::UpperLeft);
    // Made without an action, because there is nobody to reply to until onFullMessageLoaded has a
    // message and attaches one.
    ui.SendBtn = &social::make_text_button(panel, "ReplyButton", {0, 0}, {30, 36}, {210, 84}, "ReplyMessage",
                                           palette::teal, {});
    social::make_text_button(panel, "CloseButton", {1, 0}, {-30, 36}, {210, 84}, "CloseText", palette::lavender,
                             engine::bound_to(ui, &MessagesListUI::HideMessageInfo));
    // Hidden at first, in step with isMessageShown, which starts false.
    info.set_active(false);
    ui.MessageInfoGroup = &info;

    ui.LoadingPanel = &social::make_loading(*frame.root);
    ui.Alert = &social::make_alert(*frame.root, ui.AlertText, engine::bound_to(ui, &MessagesListUI::HideAlert));
}

void build_compose(engine::Scene&)
{
    social::ScreenFrame frame = social::make_screen("ComposeTitle");
    SendMessageUI& ui = frame.root->add_component<SendMessageUI>();
    frame.back->on_click.bind(engine::bound_to(ui, &SendMessageUI::getBack));
    Object& body = *frame.body;
    ui.userProfile = &social::make_avatar(body, {0.5f, 1}, {0, -30}, 150);
    ui.Nickname = &add_label(place("Nickname", body, {{0.5f, 1}, {0, -190}, {460, 50}}), "", type_size::lead);
    Object& box = place("MessageBox", body, {{0.5f, 1}, {0, -260}, {480, 300}});
    engine::InputField& field = engine::make_input_field(box, "Message", u"");
    show_typed_by_script(field);
    field.object().transform().stretch_to_parent();
    ui.Message = &field;
    engine::submit_form_with(box, social::make_text_button(body, "SendButton", {0.5f, 1}, {0, -600}, {300, 96},
                                                           "SendText", palette::teal,
                                                           engine::bound_to(ui, &SendMessageUI::SendMessage)));
    ui.LoadingPanel = &social::make_loading(*frame.root);
    ui.Alert = &social::make_alert(*frame.root, ui.AlertText, engine::bound_to(ui, &SendMessageUI::HideAlert));
}

} // namespace

void register_inbox_scenes(engine::Engine& e)
{
    // replyToSender records this same name as the scene to return to, so the two strings must
    // change together.
    e.register_scene("ZomiqMessages", build_inbox);
    e.register_scene("ZomiqSendMessage", build_compose);
}
