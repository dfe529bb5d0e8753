/*
 * Runs two screens: the friends list with its request dialog, and a full page of friend requests.
 * In both, a request to the platform ends in a callback that reads Zomiq::LatestResponse, stores
 * the received list in the component and fills rows copied from a hidden original. Row buttons
 * then act on those stored entries, and answering a request successfully loads fresh data instead
 * of editing the list in place. FriendsUI keeps a loading flag that update turns into a visible
 * panel, while friends_request_ui shows and hides its sign directly. The builders at the end
 * create the objects these components refer to.
 */
#include "social/friends_scenes.h"

#include "core/from_zomiq.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/owner_bound.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/screen_kit.h"
#include "shell/overlay_kit.h"
#include "shell/screen_texts.h"
#include "social/messages_kit.h"

using engine::Object;

namespace {

// Has to hold before a callback follows latest->data; the particular list inside may still be
// missing and is checked separately.
bool answered_with_data()
{
    auto latest = Zomiq::LatestResponse();
    return answered_ok(latest) && latest->data;
}

using social::make_person_row;

// Accepts null, so the result of find_child can be passed in without a check of its own.
engine::Button* button_on(Object* o) { return o ? o->get_component<engine::Button>() : nullptr; }

} // namespace

// Moves the references to the copied row's own parts, so that filling one friend's row does not
// write into the original.
void FreindsLayoutDataModel::on_copied(const engine::ObjectCopy& copy)
{
    Panel = copy.copy_of(Panel), name = copy.copy_of(name), LastLogin = copy.copy_of(LastLogin);
    BirthDate = copy.copy_of(BirthDate), Pic = copy.copy_of(Pic);
}

// Shared by the search rows and the requests page. Search rows set no reject button, which is why
// the code filling rows tests the button references before using them.
void friend_req_layout::on_copied(const engine::ObjectCopy& copy)
{
    nickname = copy.copy_of(nickname), img = copy.copy_of(img);
    request = copy.copy_of(request), reject = copy.copy_of(reject);
}

// ---- Friends ----

void FriendsUI::start() { begin(); }

// Loads the friends list both at the start and after a request has been accepted. MyFriends hands
// back what is cached at once and reports the fresh answer through the callbacks, so the list may
// be built twice: first from the cache, then from the answer.
void FriendsUI::begin()
{
    // A default for the chat's way back; openChatWithFriend replaces it with this screen's own
    // name before it opens a chat.
    ZomiqCore::get().chatPreviousScene = "ZomiqMessagesList";
    if (DialogPanel)
        DialogPanel->set_active(false);
    if (EmptyFriends)
        EmptyFriends->object().set_active(false);
    if (Zomiq::IsLoggedIn()) {
        isLoading = true;
        auto cached = Zomiq::MyFriends(
            engine::bound_to(*this, &FriendsUI::onFriendsLoaded),
            engine::bound_to(*this, &FriendsUI::onFriendsFailed));
        friends = cached ? cached.value().friends : std::vector<FriendModel>{};
        // An empty cache does not yet mean there are no friends, so the loading flag stays on and
        // the empty line waits for the answer. With 5 cached friends, their rows appear
        // immediately.
        if (!friends.empty()) {
            isLoading = false;
            buildFriendList();
        }
    } else {
        isLoading = false;
        social::show_login_required();
    }
    // getBack shows the wallet again when the user leaves through the back button.
    Zomiq::HideUserWallet();
}

void FriendsUI::update()
{
    // The panel follows the flag on each update, so the other methods need only set isLoading.
    if (LoadingPanel)
        LoadingPanel->set_active(isLoading);
}

void FriendsUI::onFriendsLoaded()
{
    isLoading = false;
    if (answered_with_data() && Zomiq::LatestResponse()->data->friends)
        friends = *Zomiq::LatestResponse()->data->friends;
    else
        social::show_info_dialog("ConnectionFailed");
    // Runs after a bad answer as well: friends then still holds the cached entries, and those are
    // shown.
    buildFriendList();
}

void FriendsUI::onFriendsFailed()
{
    isLoading = false;
    social::show_info_dialog("ConnectionFailed");
    // Rebuilds from what begin stored, so with nothing cached the empty line appears instead of a
    // blank list.
    buildFriendList();
}

void FriendsUI::buildFriendList()
{
    if (!FriendsContent || !FriendLayout)
        return;
    if (friends.empty()) {
        // Zero rows clears the list, and with none to fill no callback is needed.
        social::show_rows(*FriendsContent, *FriendLayout, 0, {});
        if (EmptyFriends) {
            EmptyFriends->set_text_utf8(Zomiq::translate("noFriends"));
            EmptyFriends->object().set_active(true);
        }
        return;
    }
    social::show_rows(*FriendsContent, *FriendLayout, friends.size(), [this](Object& row, std::size_t i) {
        const FriendModel& f = friends[i];
        if (auto* holder = row.get_component<FreindsLayoutDataModel>()) {
            social::set_plain(holder->name.get(), f.NickName);
            social::set_plain(holder->LastLogin.get(), f.last_login);
            social::set_plain(holder->BirthDate.get(), f.birth_date);
            social::load_avatar(holder->Pic.get(), f.id);
        }
        if (auto* button = row.get_component<engine::Button>())
            button->on_click.add(*this, [this, i] { onFriendRowTouched(i); });
    });
}

void FriendsUI::onFriendRowTouched(std::size_t index)
{
    // The row remembers only its index, and friends may have been replaced by a shorter list since
    // the row was filled.
    if (index >= friends.size())
        return;
    // The dialog's two actions take no arguments, so the choice is kept here for openPlayerPage
    // and openChatWithFriend, which check its range again when they run.
    selectedFriend = index;
    Zomiq::ShowMessageDialog(friends[index].NickName, Zomiq::translate("profile_url"),
                             engine::bound_to(*this, &FriendsUI::openPlayerPage), Zomiq::translate("SendMessage"),
                             engine::bound_to(*this, &FriendsUI::openChatWithFriend), Zomiq::translate("cancel"), {});
}

void FriendsUI::openPlayerPage()
{
    if (selectedFriend >= friends.size())
        return;
    // A copy, so the calls below work on a value that a reload of friends cannot change.
    const FriendModel friendModel = friends[selectedFriend];
    social::open_player_page(friendModel.NickName);
    FromZomiq::get().OnFriendTouchListener(friendModel);
}

void FriendsUI::openChatWithFriend()
{
    if (selectedFriend >= friends.size())
        return;
    const FriendModel friendModel = friends[selectedFriend];
    ZomiqCore& core = ZomiqCore::get();
    // These three values must be in place before LoadScene: the chat reads the name and id when it
    // starts, and the previous scene when the user goes back.
    core.chatPreviousScene = "ZomiqFriends";
    core.chatPartnerId = friendModel.id;
    core.chatPartnerName = friendModel.NickName;
    FromZomiq::get().OnFriendTouchListener(friendModel);
    Zomiq::LoadScene("ZomiqChat");
}

void FriendsUI::showRequestsList()
{
    // The dialog closes first and opens again only when onFriendRequestsLoaded has a list, so old
    // rows are not offered while the new ones are on their way. This also runs after a rejection,
    // by way of reloadRequests.
    HideDialog();
    (void)Zomiq::FriendShipRequests(engine::bound_to(*this, &FriendsUI::onFriendRequestsLoaded),
                                    engine::bound_to(*this, &FriendsUI::onRequestsFailed));
    isLoading = true;
}

void FriendsUI::HideDialog()
{
    if (DialogPanel)
        DialogPanel->set_active(false);
    if (EmptyRequest)
        EmptyRequest->object().set_active(false);
}

void FriendsUI::onFriendRequestsLoaded()
{
    isLoading = false;
    auto latest = Zomiq::LatestResponse();
    // Only a missing list counts as a failure. An empty one is a valid answer: the dialog opens
    // and buildRequestList shows the line saying there are no requests.
    if (!answered_with_data() || !latest->data->friend_request) {
        social::show_info_dialog("ConnectionFailed");
        return;
    }
    requests = *latest->data->friend_request;
    if (DialogPanel)
        DialogPanel->set_active(true);
    buildRequestList();
}

void FriendsUI::onRequestsFailed()
{
    isLoading = false;
    social::show_info_dialog("ConnectionFailed");
}

void FriendsUI::buildRequestList()
{
    if (!RequestContents || !RequestLayout)
        return;
    if (requests.empty()) {
        social::show_rows(*RequestContents, *RequestLayout, 0, {});
        if (EmptyRequest) {
            EmptyRequest->set_text_utf8(Zomiq::translate("noFriendRequest"));
            EmptyRequest->object().set_active(true);
        }
        return;
    }
    if (EmptyRequest)
        EmptyRequest->object().set_active(false);
    // These rows carry no layout component, so their parts are looked up by name. The paths must
    // match the names given in make_request_row, such as Answers with Accept and Reject inside it;
    // a part that is not found is left unfilled.
    social::show_rows(*RequestContents, *RequestLayout, requests.size(), [this](Object& row, std::size_t i) {
        Object* name = row.find_child("Name");
        social::set_plain(name ? name->get_component<engine::Text>() : nullptr, requests[i].NickName);
        Object* picture = row.find_child("Avatar/Picture");
        social::load_avatar(picture ? picture->get_component<engine::Image>() : nullptr, requests[i].id);
        // The button handlers hold this reference and test it before calling, so a press does
        // nothing once the component is gone.
        engine::Ref<FriendsUI> self(this);
        if (auto* reject = button_on(row.find_child("Answers/Reject")))
            reject->on_click.add([self, i] {
                if (self)
                    self->rejectRequest(i);
            });
        if (auto* accept = button_on(row.find_child("Answers/Accept")))
            accept->on_click.add([self, i] {
                if (self)
                    self->acceptRequest(i);
            });
    });
}

void FriendsUI::acceptRequest(std::size_t index)
{
    if (index >= requests.size())
        return;
    // Accepting changes the friends as well as the requests, so success goes through reloadScene
    // to begin, which closes the dialog and loads the friends again.
    Zomiq::AcceptFriendRequest(requests[index].id, engine::bound_to(*this, &FriendsUI::reloadScene),
                               engine::bound_to(*this, &FriendsUI::answerFailed));
    isLoading = true;
}

void FriendsUI::rejectRequest(std::size_t index)
{
    if (index >= requests.size())
        return;
    // A rejection leaves the friends as they were, so only the requests are loaded again.
    Zomiq::RejectFriendRequest(requests[index].id, engine::bound_to(*this, &FriendsUI::reloadRequests),
                               engine::bound_to(*this, &FriendsUI::answerFailed));
    isLoading = true;
}

void FriendsUI::reloadScene()
{
    // A refused answer is said, and the lists still reload to show what the server holds.
    if (!answered_ok(Zomiq::LatestResponse()))
        social::show_info_dialog("Fail");
    begin();
}

void FriendsUI::reloadRequests()
{
    if (!answered_ok(Zomiq::LatestResponse()))
        social::show_info_dialog("Fail");
    showRequestsList();
}

// Unlike a refusal by the server, this reloads nothing: the dialog and its rows stay, and the user
// can press again.
void FriendsUI::answerFailed()
{
    isLoading = false;
    social::show_info_dialog("ConnectionFailed");
}

void FriendsUI::addFriend() { Zomiq::LoadScene("ZomiqNewFriend"); }
void FriendsUI::showRequests() { Zomiq::LoadScene("ZomiqFriendsRequests"); }

void FriendsUI::getBack()
{
    Zomiq::ShowUserWallet();
    // The scene to return to is the one Zomiq holds, so this screen needs no knowledge of where it
    // was opened.
    Zomiq::LoadScene(Zomiq::getFriendsPreviouseScene());
}

// ---- Friend requests ----

void friends_request_ui::start()
{
    if (Zomiq::IsLoggedIn()) {
        loadRequests();
    } else {
        hideLoading();
        social::show_login_required();
    }
}

void friends_request_ui::showLoading() { engine::set_shown(Loading, true); }

void friends_request_ui::hideLoading() { engine::set_shown(Loading, false); }

void friends_request_ui::goBack() { Zomiq::LoadScene("ZomiqFriends"); }

// Used at the start and again after each successful answer, so the rows come from the server's
// current list.
void friends_request_ui::loadRequests()
{
    showLoading();
    (void)Zomiq::FriendShipRequests(
        engine::bound_to(*this, &friends_request_ui::onRequestsLoaded),
        engine::bound_to(*this, &friends_request_ui::onRequestsFailed));
}

void friends_request_ui::onRequestsLoaded()
{
    hideLoading();
    if (!requestList || !request_layout)
        return;
    // Clears the old rows before the answer is judged, so none of them remain if it holds no
    // requests.
    social::show_rows(*requestList, *request_layout, 0, {});
    const auto latest = Zomiq::LatestResponse();
    // A bad answer, a missing list and an empty list all end here, in a dialog whose callback
    // returns to the friends screen. That includes the reload after the last request has been
    // answered.
    if (!answered_with_data() || !latest->data->friend_request || latest->data->friend_request->empty()) {
        social::show_info_dialog("noFriendRequest", engine::bound_to(*this, &friends_request_ui::goBack));
        return;
    }
    requests = *latest->data->friend_request;
    social::show_rows(*requestList, *request_layout, requests.size(), [this](Object& row, std::size_t i) {
        auto* holder = row.get_component<friend_req_layout>();
        if (!holder)
            return;
        social::set_plain(holder->nickname.get(), requests[i].NickName);
        social::load_avatar(holder->img.get(), requests[i].id);
        engine::Ref<friends_request_ui> self(this);
        // The handlers keep the id and not the index, so a press still names the right person
        // after requests has been replaced.
        const std::string id = requests[i].id;
        if (holder->request)
            if (auto* accept = holder->request->get_component<engine::Button>())
                accept->on_click.add([self, id] {
                    if (self)
                        self->acceptRequestRow(id);
                });
        if (holder->reject)
            if (auto* reject = holder->reject->get_component<engine::Button>())
                reject->on_click.add([self, id] {
                    if (self)
                        self->rejectRequestRow(id);
                });
    });
}

void friends_request_ui::onRequestsFailed()
{
    hideLoading();
    social::show_info_dialog("ConnectionFailed");
}

void friends_request_ui::acceptRequestRow(const std::string& id) { answerRequest(id, &Zomiq::AcceptFriendRequest); }
void friends_request_ui::rejectRequestRow(const std::string& id) { answerRequest(id, &Zomiq::RejectFriendRequest); }

// Accepting and rejecting take the same arguments and differ only in the platform function passed
// as answer, so the loading sign and both callbacks are shared.
void friends_request_ui::answerRequest(const std::string& id, Answer answer)
{
    showLoading();
    answer(id, engine::bound_to(*this, &friends_request_ui::onRequestAnswered), engine::bound_to(*this, &friends_request_ui::onAnswerFailed));
}

void friends_request_ui::onRequestAnswered()
{
    hideLoading();
    auto latest = Zomiq::LatestResponse();
    if (answered_ok(latest)) {
        social::show_info_dialog("success");
        // The answered row disappears through this reload; nothing is removed from requests by
        // hand. After a refusal the rows stay as they are.
        loadRequests();
    } else {
        social::show_info_dialog("Fail");
    }
}

void friends_request_ui::onAnswerFailed()
{
    hideLoading();
    social::show_info_dialog("ConnectionFailed");
}

// ---- Scenes ----

namespace {

// The parts of a freshly built row, for the caller to connect. The pointers refer to objects that
// live in the scene; this struct does not own them.
struct RequestRow {
    Object* row = nullptr;
    engine::Image* picture = nullptr;
    engine::Text* name = nullptr;
    Object* accept = nullptr;
    Object* reject = nullptr;
};

// How wide and how large the sender's name is set, since the row's two users have different room
// for it.
struct NameLook {
    float width = 0;
    int font_size = 0;
};

// A friend request's row, hidden, for the list to copy: the sender's avatar and name, then
// Accept and Reject side by side at the right end, read from the right in a right-to-left
// language. The friends screen's dialog shows it narrower than the requests screen does.
RequestRow make_request_row(Object& parent, float width, NameLook name)
{
    RequestRow out;
    // The name's width has to suit the row's. At 500 wide, the name runs from 64 to 264 and the
    // buttons begin at 500 - 4 - 224 = 272. At 460 with a name of 160, the name ends at 224 and
    // the buttons begin at 232.
    Object& row = place("RequestLayout", parent, {{0, 1}, {0, 0}, {width, 56}});
    social::add_card(row, corner_radius::card, engine::Color::white());
    out.row = &row;
    out.picture = &social::make_avatar(row, {0, 0.5f}, {4, 0}, 52);
    out.name = &add_label(place("Name", row, {{0, 0.5f}, {64, 0}, {name.width, 44}}), "", name.font_size,
                          engine::TextAnchor::MiddleLeft);
    // The width of 224 is two buttons of 110 and the spacing of 4 between them.
    Object& answers = place("Answers", row, {{1, 0.5f}, {-4, 0}, {224, 50}});
    auto& pair = answers.add_component<engine::HorizontalLayoutGroup>();
    pair.spacing = 4;
    // Both buttons are made without an action, because the request they answer is known only when
    // a copied row is filled.
    out.accept = &social::make_text_button(answers, "Accept", {0, 0.5f}, {0, 0}, {110, 50}, "AcceptRequest",
                                           palette::teal, {}).object();
    out.reject = &social::make_text_button(answers, "Reject", {0, 0.5f}, {0, 0}, {110, 50}, "RejectRequest",
                                           palette::coral, {}).object();
    mirror_for_language(row);
    // Copies of a hidden row start where the group puts their parts.
    pair.lay_out();
    row.set_active(false);
    return out;
}

// The friends screen's own request dialog: a panel over a shade, with its list, the line shown
// when no request is waiting, Close and a way to the full requests screen.
void build_request_dialog(FriendsUI& controller, Object& root)
{
    Object& shade = fill_parent("DialogPanel", root);
    shade.add_component<engine::Image>().set_color(palette::shade);
    Object& panel = place("Panel", shade, {{0.5f, 0.5f}, {0, -20}, {500, 720}});
    panel.add_component<engine::Image>().set_sprite(overlay_picture("dialog_panel"));
    engine::Text& title = add_label(place("Title", panel, {{0.5f, 1}, {0, -50}, {420, 60}}),
                                    Zomiq::translate("FriendRequestsTitle"), type_size::heading);
    title.set_best_fit(social::kSmallestCaption);
    controller.RequestContents = &social::make_list(panel, "RequestList", 100, 140);

    // Only the row itself is kept, since buildRequestList finds the parts by name.
    Object& row = *make_request_row(panel, 460, {160, type_size::detail}).row;
    controller.RequestLayout = &row;

    Object& empty = place("EmptyRequest", panel, {{0.5f, 0.5f}, {0, 40}, {420, 120}});
    controller.EmptyRequest = &add_label(empty, "", type_size::body);
    empty.set_active(false);
    social::make_text_button(panel, "AllRequests", {0, 0}, {30, 36}, {210, 84}, "AllRequests", palette::lavender,
                             engine::bound_to(controller, &FriendsUI::showRequests));
    social::make_text_button(panel, "CloseButton", {1, 0}, {-30, 36}, {210, 84}, "CloseText", palette::teal,
                             engine::bound_to(controller, &FriendsUI::HideDialog));
    shade.set_active(false);
    // The dialog is the shade with the panel inside it, so switching this one object shows or
    // hides both.
    controller.DialogPanel = &shade;
}

void build_friends(engine::Scene&)
{
    social::ScreenFrame frame = social::make_screen("FriendsTitle");
    FriendsUI& controller = frame.root->add_component<FriendsUI>();
    frame.back->on_click.bind(engine::bound_to(controller, &FriendsUI::getBack));
    Object& body = *frame.body;
    social::make_text_button(body, "AddFriendButton", {0, 1}, {20, -20}, {240, 84}, "sendFriendRequest",
                             palette::sun, engine::bound_to(controller, &FriendsUI::addFriend));
    social::make_text_button(body, "RequestsButton", {1, 1}, {-20, -20}, {240, 84}, "FriendRequestsTitle",
                             palette::lavender, engine::bound_to(controller, &FriendsUI::showRequestsList));
    Object& content = social::make_list(body, "FriendsList", 130, 20);
    controller.FriendsContent = &content;

    Object& row = make_person_row(body, "FriendLayout");
    auto& holder = row.add_component<FreindsLayoutDataModel>();
    holder.Panel = &row;
    holder.Pic = &social::make_avatar(row, {0, 0.5f}, {4, 0}, 52);
    holder.name = &add_label(place("Name", row, {{0, 0.5f}, {64, 0}, {240, 44}}), "", type_size::label, engine::TextAnchor::MiddleLeft);
    holder.LastLogin =
        &add_label(place("LastLogin", row, {{1, 0.5f}, {-12, 10}, {180, 26}}), "", type_size::caption, engine::TextAnchor::MiddleRight);
    holder.BirthDate =
        &add_label(place("BirthDate", row, {{1, 0.5f}, {-12, -14}, {180, 24}}), "", type_size::caption, engine::TextAnchor::MiddleRight);
    // Makes the whole row pressable; buildFriendList adds the action for the friend that a copy
    // shows.
    row.add_component<engine::Button>();
    mirror_for_language(row);
    row.set_active(false);
    controller.FriendLayout = &row;

    Object& empty = place("EmptyFriends", body, {{0.5f, 0.5f}, {0, 0}, {460, 120}});
    controller.EmptyFriends = &add_label(empty, "", type_size::body);
    build_request_dialog(controller, *frame.root);
    controller.LoadingPanel = &social::make_loading(*frame.root);
}

void build_requests(engine::Scene&)
{
    social::ScreenFrame frame = social::make_screen("FriendRequestsTitle");
    friends_request_ui& controller = frame.root->add_component<friends_request_ui>();
    frame.back->on_click.bind(engine::bound_to(controller, &friends_request_ui::goBack));
    Object& body = *frame.body;
    controller.requestList = &social::make_list(body, "RequestList", 20, 20);

    const RequestRow row = make_request_row(body, 500, {200, type_size::label});
    // Put on the hidden original so that its copies have it too; on_copied then directs each copy
    // to its own picture, name and buttons.
    auto& holder = row.row->add_component<friend_req_layout>();
    holder.img = row.picture;
    holder.nickname = row.name;
    holder.request = row.accept;
    holder.reject = row.reject;
    controller.request_layout = row.row;
    controller.Loading = &social::make_loading(*frame.root);
}

} // namespace

void register_friends_scenes(engine::Engine& e)
{
    // These names are used as plain strings elsewhere: the search and requests screens go back to
    // ZomiqFriends, openChatWithFriend stores it as the chat's way back, and showRequests loads
    // ZomiqFriendsRequests. A renamed scene needs all of them changed.
    e.register_scene("ZomiqFriends", build_friends);
    e.register_scene("ZomiqFriendsRequests", build_requests);
}
