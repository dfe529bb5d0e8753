/*
 * Shows one row per conversation and opens the chat for the row that is tapped. The scene builder
 * makes the screen, a hidden template row and a loading cover; once the list component starts, it
 * asks the platform for the conversations. The answer fills two vectors of equal length, the
 * entries and the other person's id for each, which the rows read by index. A tap leaves the
 * chosen person in the shared core object before the chat scene loads.
 */
#include "social/partners_scene.h"

#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/owner_bound.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "shell/overlay_kit.h"
#include "shell/screen_texts.h"
#include "social/messages_kit.h"

using engine::Object;

void MessagedUserLayout::on_copied(const engine::ObjectCopy& copy)
{
    // Each reference is swapped for its counterpart in the copied row. Left alone, they would lead
    // to the template's parts, and filling a row would not change what it shows.
    nickname = copy.copy_of(nickname), date = copy.copy_of(date);
    profile = copy.copy_of(profile), btn = copy.copy_of(btn);
}

void MessagedPersonsList::start() { refresh(); }

void MessagedPersonsList::showLoading() { engine::set_shown(Loading, true); }

void MessagedPersonsList::hideLoading() { engine::set_shown(Loading, false); }

void MessagedPersonsList::refresh()
{
    // Without an account the platform sends nothing and never answers: say so instead of waiting.
    if (!Zomiq::IsLoggedIn()) {
        hideLoading();
        social::show_login_required();
        return;
    }
    // The cover goes up before the request, so that even an answer that came at once would find it
    // there to take down.
    showLoading();
    Zomiq::LoadMessagedPersons(engine::bound_to(*this, &MessagedPersonsList::onPersonsLoaded),
                               engine::bound_to(*this, &MessagedPersonsList::onPersonsFailed));
}

void MessagedPersonsList::onPersonsLoaded()
{
    // Taken down first, so that none of the early returns below can leave the cover up.
    hideLoading();
    auto latest = Zomiq::LatestResponse();
    if (!answered_ok(latest) || !latest->data) {
        social::show_info_dialog("ConnectionFailed");
        return;
    }
    const auto& senders = latest->data->senders;
    if (!senders || senders->empty()) {
        social::show_info_dialog("noMessages", engine::bound_to(*this, &MessagedPersonsList::goBack));
        return;
    }
    if (!container || !personLayout)
        return;
    auto me = Zomiq::MyInfo();
    const std::string ownId = me ? me.value().user_data.id : std::string();
    // Each load shows the list as the server holds it now, never a second copy of a row.
    entries = *senders;
    partners.clear();
    // The user may be on either side of an entry. With own id "7", both 7 to 9 and 9 to 7 give
    // "9". If the own id is unknown, the receiver is taken.
    for (const MessagedPerson& entry : entries)
        partners.push_back(entry.receiver_id == ownId && !ownId.empty() ? entry.sender_id : entry.receiver_id);
    // Rows are filled as they scroll into view, also after this method has returned, so the lambda
    // reads the members and not the local response.
    social::show_rows(*container, *personLayout, entries.size(), [this](Object& row, std::size_t i) {
        const MessagedPerson& entry = entries[i];
        auto* holder = row.get_component<MessagedUserLayout>();
        if (!holder)
            return;
        social::set_plain(holder->nickname.get(), entry.NickName);
        social::set_plain(holder->date.get(), entry.created_at);
        social::load_avatar(holder->profile.get(), partners[i]);
        if (holder->btn)
            holder->btn->on_click.add(*this, [this, i] { openChatWithPerson(i); });
    }, kPartnerRowSpacing);
}

void MessagedPersonsList::openChatWithPerson(std::size_t row)
{
    if (row >= entries.size())
        return;
    ZomiqCore& core = ZomiqCore::get();
    // Both values are set before the load, so they are in place when the chat scene starts.
    core.chatPartnerId = partners[row];
    core.chatPartnerName = entries[row].NickName;
    Zomiq::LoadScene("ZomiqChat");
}

void MessagedPersonsList::onPersonsFailed()
{
    hideLoading();
    social::show_info_dialog("ConnectionFailed");
}

void MessagedPersonsList::goBack() { Zomiq::LoadScene(Zomiq::getMessagesPreviouseScene()); }

namespace {

void build_partners(engine::Scene&)
{
    social::ScreenFrame frame = social::make_screen("PartnersTitle");
    MessagedPersonsList& ui = frame.root->add_component<MessagedPersonsList>();
    frame.back->on_click.bind(engine::bound_to(ui, &MessagedPersonsList::goBack));
    Object& body = *frame.body;
    // The wallet bar, when the game shows it, keeps the bottom strip.
    ui.container = &social::make_list(body, "Partners", 20, 100);

    Object& row = social::make_person_row(body, "PersonLayout");
    // 88 - 8 = 80 units high, which leaves a gap of 8 between rows.
    row.transform().set_size_delta({500, kPartnerRowSpacing - 8});
    auto& holder = row.add_component<MessagedUserLayout>();
    holder.profile = &social::make_avatar(row, {0, 0.5f}, {6, 0}, 68);
    holder.nickname = &add_label(place("NickName", row, {{0, 0.5f}, {88, 0}, {250, 48}}), "", type_size::line,
                                 engine::TextAnchor::MiddleLeft);
    holder.date = &add_label(place("Date", row, {{1, 0.5f}, {-16, 0}, {150, 30}}), "", type_size::caption, engine::TextAnchor::MiddleRight);
    holder.btn = &row.add_component<engine::Button>();
    mirror_for_language(row);
    row.set_active(false);
    ui.personLayout = &row;
    ui.Loading = &social::make_loading(*frame.root);
}

} // namespace

void register_partners_scene(engine::Engine& e) { e.register_scene("ZomiqMessagesList", build_partners); }
