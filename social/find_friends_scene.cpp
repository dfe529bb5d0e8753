/*
 * Finds people by a typed text and sends them friend requests. Search asks the platform, and
 * onSearchResult appends the people found to those already listed, then has the rows filled from
 * the whole collection. A row's button leads to sendRequest with that person's id. Both requests
 * show the loading sign, which their answer and failure callbacks take away before reporting the
 * outcome.
 */
#include "social/find_friends_scene.h"

#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/owner_bound.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "shell/account_kit.h"
#include "shell/overlay_kit.h"
#include "shell/screen_texts.h"
#include "social/friends_scenes.h"
#include "social/messages_kit.h"

using engine::Object;

void findFriendsUI::showLoading() { engine::set_shown(Loading, true); }

void findFriendsUI::hideLoading() { engine::set_shown(Loading, false); }

void findFriendsUI::Search()
{
    showLoading();
    // Searched exactly as typed: the request puts the text on the wire percent-encoded.
    Zomiq::SearchFriends(search_name ? search_name->text_utf8() : std::string(),
                         engine::bound_to(*this, &findFriendsUI::onSearchResult), engine::bound_to(*this, &findFriendsUI::onSearchFailed));
}

void findFriendsUI::onSearchResult()
{
    hideLoading();
    auto latest = Zomiq::LatestResponse();
    if (!answered_ok(latest) || !latest->data) {
        social::show_info_dialog("Error");
        return;
    }
    // A missing list and an empty one are treated alike: the user is told nobody was found, and
    // rows from earlier searches stay.
    const auto& found = latest->data->SearchFriends;
    if (!found || found->empty()) {
        social::show_info_dialog("noFriendsFound");
        return;
    }
    if (!FriendsList || !FriendLayout)
        return;
    // Each search adds its people below those of the searches before.
    people.insert(people.end(), found->begin(), found->end());
    rowCount = people.size();
    // Passes the count of all people so far, not just the new ones. After searches finding 3 and
    // then 2, there are 5 rows and the second search's people are rows 3 and 4. Somebody found by
    // both has two rows.
    social::show_rows(*FriendsList, *FriendLayout, people.size(), [this](Object& row, std::size_t i) {
        const SearchFriends& person = people[i];
        auto* holder = row.get_component<friend_req_layout>();
        if (!holder)
            return;
        social::set_plain(holder->nickname.get(), person.NickName);
        social::load_avatar(holder->img.get(), person.id);
        // The handler keeps its own copy of the id, because a later search may move the contents
        // of people when the vector grows.
        if (auto* button = holder->request ? holder->request->get_component<engine::Button>() : nullptr)
            button->on_click.add(*this, [this, id = person.id] { sendRequest(id); });
    });
}

void findFriendsUI::onSearchFailed()
{
    hideLoading();
    social::show_info_dialog("ConnectionError");
}

void findFriendsUI::sendRequest(const std::string& personId)
{
    // Without an account the platform would send nothing and answer never.
    if (!Zomiq::IsLoggedIn()) {
        social::show_login_required();
        return;
    }
    Zomiq::SendFriendRequest(personId, engine::bound_to(*this, &findFriendsUI::onRequestSent),
                             engine::bound_to(*this, &findFriendsUI::onRequestSendFailed));
    showLoading();
}

void findFriendsUI::onRequestSent()
{
    hideLoading();
    auto latest = Zomiq::LatestResponse();
    // A refusal by the server arrives here too, as an answer that is not ok; onRequestSendFailed
    // handles the other callback.
    social::show_info_dialog(answered_ok(latest) ? "requestSent" : "CantSendFriendRequest");
}

void findFriendsUI::onRequestSendFailed()
{
    hideLoading();
    social::show_info_dialog("ConnectionError");
}

void findFriendsUI::goBack() { Zomiq::LoadScene("ZomiqFriends"); }

namespace {

void build_find_friends(engine::Scene&)
{
    social::ScreenFrame frame = social::make_screen("FindFriendsTitle");
    findFriendsUI& ui = frame.root->add_component<findFriendsUI>();
    frame.back->on_click.bind(engine::bound_to(ui, &findFriendsUI::goBack));
    Object& body = *frame.body;

    Object& bar = place("SearchBar", body, {{0.5f, 1}, {0, -20}, {500, 84}});
    engine::InputField& field = key_field(bar, "SearchName", "SearchHint", 0);
    place(field.object(), {{0, 0.5f}, {0, 0}, {330, 80}});
    ui.search_name = &field;
    engine::submit_form_with(bar, social::make_text_button(bar, "SearchButton", {1, 0.5f}, {0, 0}, {156, 84},
                                                           "SearchText", palette::teal,
                                                           engine::bound_to(ui, &findFriendsUI::Search)));
    mirror_for_language(bar);
    // The wallet bar, when the game shows it, keeps the bottom strip.
    ui.FriendsList = &social::make_list(body, "FriendsList", 130, 100);

    Object& row = social::make_person_row(body, "FriendLayout");
    auto& holder = row.add_component<friend_req_layout>();
    holder.img = &social::make_avatar(row, {0, 0.5f}, {4, 0}, 52);
    holder.nickname = &add_label(place("Name", row, {{0, 0.5f}, {64, 0}, {250, 44}}), "", type_size::label, engine::TextAnchor::MiddleLeft);
    // Built without an action, since the person is known only once onSearchResult fills a copy of
    // this row. The reject reference stays unset here.
    holder.request = &social::make_text_button(row, "Request", {1, 0.5f}, {-4, 0}, {170, 50}, "sendFriendRequest",
                                               palette::sun, {}).object();
    mirror_for_language(row);
    row.set_active(false);
    ui.FriendLayout = &row;
    ui.Loading = &social::make_loading(*frame.root);
}

} // namespace

// The name must match the one FriendsUI::addFriend loads.
void register_find_friends_scene(engine::Engine& e) { e.register_scene("ZomiqNewFriend", build_find_friends); }
