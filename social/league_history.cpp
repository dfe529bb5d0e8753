// The history of a joined league and the top scores of one of its levels, on the leagues scene's
// controller.

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

#include "core/from_zomiq.h"
#include "core/request_names.h"
#include "core/theme.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/owner_bound.h"
#include "engine/services/numbers.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shell/message_canvas_controller.h"
#include "shell/screen_texts.h"
#include "social/league_rows.h"
#include "social/leagues_ui.h"
#include "social/messages_kit.h"

using engine::Object;

namespace {

// The latest answer when it is the one a request of `tag` brought and it says "OK". An older
// answer of another request (left in place when the server could not be reached) never counts.
bool answered_ok(std::string_view tag)
{
    // The inner call takes the response and so picks the other overload; it is no recursion. The
    // type is compared only once that check has passed.
    auto r = Zomiq::LatestResponse();
    return answered_ok(r) && r->type == tag;
}

// A level as a 16-bit whole number; a text that is no such number is shown as it came.
std::string level_text(const std::string& level)
{
    // Parsed as 32 bits first, so that a number just outside the 16-bit range is recognised and
    // logged: "40000" parses, fails the range test and is returned unchanged.
    const auto value = engine::parse_int32(level, engine::IntegerText::Exact);
    if (!value || *value < std::numeric_limits<std::int16_t>::min() || *value > std::numeric_limits<std::int16_t>::max()) {
        engine::log_error("a league history level is no 16-bit number: \"" + level + "\"");
        return level;
    }
    return std::to_string(*value);
}

// Child 0 is the card that row_card puts first in a row. The tint needs no undoing here, because
// show_rows turns that card white before each fill.
void tint_first_child(Object& row, engine::Color color)
{
    Object* first = row.child(0);
    if (auto* image = first ? first->get_component<engine::Image>() : nullptr)
        image->set_color(color);
}

void notice(const std::string& message) { Zomiq::ShowMessageDialog(message, Zomiq::translate("ok")); }

// Empty when there is no user info; fillScoreList then marks no row as the player's own.
std::string own_id()
{
    auto me = Zomiq::MyInfo();
    return me ? me->user_data.id : std::string();
}

} // namespace

// Finds the parts of the history panel by path. The names must match those build_history and
// over_panel give; a renamed part leaves its field null, and then the list is not built or the
// play button gets no listener. The startCount test keeps a later start from adding that listener
// again.
void LeaguesUI::bindHistoryPanel()
{
    if (startCount != 0 || !LeagueHistory)
        return;
    historyContent = LeagueHistory->find_child("Panel/Levels/Viewport/Content");
    playButton = LeagueHistory->find_child("Panel/Buttons/PlayButton");
    if (auto* button = playButton ? playButton->get_component<engine::Button>() : nullptr)
        button->on_click.add(*this, [this] { playLeague(); });
}

void LeaguesUI::askLeagueHistory()
{
    if (!selectedLeague)
        return;
    // Stays set until one of the two callbacks clears it, so each path through them has to do so.
    isLoading = true;
    Zomiq::GetLeagueHistory(selectedLeague->id, engine::bound_to(*this, &LeaguesUI::onLeagueHistoryLoaded),
                            engine::bound_to(*this, &LeaguesUI::onLeagueHistoryFailed));
}

// Common first step of the two loaded callbacks: ends the loading state, then tells whether the
// latest answer belongs to `tag` and is good. On false the message is already on screen and the
// caller must stop, since the stored data may be another request's.
bool LeaguesUI::takeLeagueAnswer(std::string_view tag)
{
    isLoading = false;
    if (answered_ok(tag))
        return true;
    auto r = Zomiq::LatestResponse();
    // Only an "ERROR" of the right type counts as a refusal by the server. An older "OK" left from
    // another request is therefore reported as a connection error.
    const bool refused = r && r->type == tag && r->result == "ERROR";
    Zomiq::ShowLeagueMessageBox(Zomiq::translate(refused ? "LeagueError" : "ConnectionError"), true);
    return false;
}

void LeaguesUI::onLeagueHistoryLoaded()
{
    if (!takeLeagueAnswer(RequestNames::LeagueHistory))
        return;
    set_shown(DialogGroup, false);
    set_shown(LeagueHistory, true);
    historyOpen = true;
    // Reads the latest response once more, so it has to run in this callback, before another
    // request's answer takes that place.
    buildLeagueHistory();
    ZomiqCore::get().isLeagueBoxShown = false;
}

// Does not look at the latest response, which may still be an older one.
void LeaguesUI::onLeagueHistoryFailed()
{
    isLoading = false;
    Zomiq::ShowLeagueMessageBox(Zomiq::translate("ConnectionError"), true);
}

void LeaguesUI::buildLeagueHistory()
{
    if (!historyContent)
        return;
    auto r = Zomiq::LatestResponse();
    // The list is copied into a member because rows are filled later, as they scroll into view,
    // when the response may have been replaced. A missing list becomes an empty one and shows no
    // rows.
    historyEntries = r && r->data && r->data->LeagueHistory ? *r->data->LeagueHistory : std::vector<LeagueModel>{};
    league_ui::show_rows(Historylayout, *historyContent, historyEntries.size(), kHistoryRowSpacing,
                         [this](Object& row, std::size_t i) {
        const LeagueModel& entry = historyEntries[i];
        if (auto* item = row.get_component<LeagueHistoryItem>()) {
            show_text(item->historyLvl.get(), Zomiq::translate("level") + " : " + level_text(entry.level));
            show_text(item->historyUsers.get(), Zomiq::translate("user") + " : " + std::to_string(entry.user_count));
        }
        // The id is captured by value: `entry` refers into historyEntries, which the next history
        // overwrites.
        if (auto* button = row.get_component<engine::Button>())
            button->on_click.add(*this, [this, id = entry.id] { requestLeagueTopScores(id); });
        // The row of the selected league is coloured by selectedLeague's own user_joined, not the
        // entry's: 2 takes the lost tint, 1 the playing tint, and other values stay white.
        if (selectedLeague && entry.id == selectedLeague->id) {
            if (selectedLeague->user_joined == 2)
                tint_first_child(row, palette::lost_tint);
            else if (selectedLeague->user_joined == 1)
                tint_first_child(row, palette::playing_tint);
        }
    });
    if (selectedLeague)
        set_shown(playButton, selectedLeague->user_joined != 2);
}

// Goes on only when user_joined is 1. The league's id is put into ZomiqCore before the game is
// started, because control passes to the game with that call.
void LeaguesUI::playLeague()
{
    if (!selectedLeague || selectedLeague->user_joined != 1)
        return;
    ZomiqCore::get().currentLeagueId = league_price(selectedLeague->id);
    FromZomiq::get().StartLeagueGame(*selectedLeague);
}

// leagueId is that of the tapped history row, which need not be the selected league.
void LeaguesUI::requestLeagueTopScores(const std::string& leagueId)
{
    isLoading = true;
    Zomiq::LeagueTopScores(leagueId, 30, engine::bound_to(*this, &LeaguesUI::onLeagueTopScoresLoaded),
                           engine::bound_to(*this, &LeaguesUI::onLeagueTopScoresFailed));
}

void LeaguesUI::onLeagueTopScoresLoaded()
{
    if (!takeLeagueAnswer(RequestNames::LeagueTopScore))
        return;
    // The history panel is not hidden here, so it is still there once the scores are closed.
    set_shown(LeagueTopScoresGroup, true);
    topScoresOpen = true;
    buildLeagueTopScores();
    ZomiqCore::get().isLeagueBoxShown = false;
}

void LeaguesUI::onLeagueTopScoresFailed() { onLeagueHistoryFailed(); }

void LeaguesUI::buildLeagueTopScores()
{
    auto r = Zomiq::LatestResponse();
    // Points into the response, which `r` holds for the length of this function; both lists are
    // copied out of it, and either may be absent and then becomes empty.
    const auto* data = r && r->data ? &*r->data : nullptr;
    leagueTopScores = data && data->LeagueTopScores ? *data->LeagueTopScores : std::vector<TopScoreModel>{};
    const std::string me = own_id();
    aroundMyScore = data && data->DependsOnUserScore ? *data->DependsOnUserScore : std::vector<TopScoreModel>{};
    if (LeagueTopScoresContent)
        fillScoreList(leagueTopScores, *LeagueTopScoresContent, me);
    if (dependsOnMyScoreContent)
        fillScoreList(aroundMyScore, *dependsOnMyScoreContent, me);
}

// Used for both score lists. `entries` is kept by reference and must outlive the rows, so pass a
// member; ownId is captured as a copy, since the caller's string is a local. The tappable flag is
// read once and holds for the rows until the list is built again.
void LeaguesUI::fillScoreList(const std::vector<TopScoreModel>& entries, Object& content, const std::string& ownId)
{
    const bool tappable = ZomiqCore::get().ReferToZomiq;
    // `entries` is one of this screen's own lists, read again as rows come into view.
    league_ui::show_rows(LeagueTopScoresLayout, content, entries.size(), kLeagueScoreRowSpacing,
                         [this, &entries, tappable, ownId](Object& row, std::size_t i) {
        const TopScoreModel& entry = entries[i];
        if (auto* view = row.get_component<LeagueTopScoreLayOut>()) {
            show_text(view->topScoreNumber.get(), std::to_string(i + 1));
            show_text(view->topScoreNickName.get(), entry.NickName);
            show_text(view->topScoreScoreTxt.get(), entry.score);
            set_shown(view->addFriend, false);
        }
        // Without the empty test, an entry lacking an id would match a player whose id is unknown.
        const bool own = !ownId.empty() && entry.id == ownId;
        if (own)
            tint_first_child(row, palette::own_tint);
        auto* button = row.get_component<engine::Button>();
        // Leaves before a listener is added, so the row shows its texts but does not react to a
        // tap.
        if (!tappable || !button)
            return;
        // The player's own row opens the page at once, as befriending oneself makes no sense;
        // other rows offer a choice. Both listeners hold copies, so a tap does not depend on the
        // list.
        if (own)
            button->on_click.add(*this, [nickname = entry.NickName] { league_ui::open_player_page(nickname); });
        else
            button->on_click.add(*this, [this, entry] { showScorerChoices(entry); });
    });
}

void LeaguesUI::showScorerChoices(const TopScoreModel& entry)
{
    // Stored before the dialog opens because its callbacks take no arguments and read the scorer
    // from here.
    selectedScorer = entry;
    Zomiq::ShowMessageDialog(entry.NickName, Zomiq::translate("profile_url"), engine::bound_to(*this, &LeaguesUI::openPlayerPage),
                             Zomiq::translate("sendFriendRequest", 5),
                             engine::bound_to(*this, &LeaguesUI::sendFriendRequestToScorer), Zomiq::translate("cancel"));
}

void LeaguesUI::openPlayerPage()
{
    if (selectedScorer)
        league_ui::open_player_page(selectedScorer->NickName);
}

void LeaguesUI::sendFriendRequestToScorer()
{
    // Tested before isLoading is set; otherwise the loading state would stay on with no request to
    // end it.
    if (!selectedScorer)
        return;
    isLoading = true;
    Zomiq::SendFriendRequest(selectedScorer->id, engine::bound_to(*this, &LeaguesUI::onFriendRequestSent),
                             engine::bound_to(*this, &LeaguesUI::onFriendRequestFailed));
}

void LeaguesUI::onFriendRequestSent()
{
    isLoading = false;
    auto r = Zomiq::LatestResponse();
    // Reaching this callback only means an answer came; its result decides between the two
    // messages.
    notice(Zomiq::translate(answered_ok(r) ? "success" : "Fail"));
}

void LeaguesUI::onFriendRequestFailed()
{
    isLoading = false;
    notice(Zomiq::translate("ConnectionFailed"));
}

// Changes visibility alone: historyOpen and the built rows stay as they are.
void LeaguesUI::hideHistory() { set_shown(LeagueHistory, false); }
void LeaguesUI::hideTopScores() { set_shown(LeagueTopScoresGroup, false); }
