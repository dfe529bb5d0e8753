/*
 * Drives the league list scene from a handful of flags that update() turns into visible panels
 * every frame. startSequence draws a cached list when there is one and waits for the server's
 * answer; both routes pass through onLeaguesLoaded, which reads Zomiq::LatestResponse() and
 * rebuilds the cards. A tapped card leads to fillLeagueOverview, then the join dialog, Joinleague
 * and onJoinLeagueResult, and a successful join runs startSequence again. selectedLeague carries
 * the chosen league along that path, so it must be set before the dialog is confirmed.
 */
#include "social/leagues_ui.h"

#include <cstdint>
#include <memory>

#include "core/core_services.h"
#include "core/from_zomiq.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/ui/scroll_list.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/owner_bound.h"
#include "engine/services/numbers.h"
#include "engine/services/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "shell/message_canvas_controller.h"
#include "social/league_card.h"
#include "social/league_rows.h"

namespace {

using league_ui::active;
using league_ui::set_text;

// The key goes through translate, so callers pass a translation key and not finished text;
// onJoinLeagueResult passes the server's msg the same way.
void notice(const std::string& key, int width = 0)
{
    Zomiq::ShowMessageDialog(Zomiq::translate(key, width), Zomiq::translate("ok"));
}

// Compares text and does not parse it: "0" and an empty text hide a prize row, while "00" would
// count as a prize and be shown as it stands.
bool has_price(const std::string& text) { return !text.empty() && text != "0"; }

} // namespace

// A result of 0 has two effects: showJoinDialog hides that currency's row, and the comparison in
// Joinleague passes even with a zero balance.
int league_price(const std::string& text)
{
    return engine::parse_int32(text, engine::IntegerText::Exact).value_or(0);
}

void LeaguesUI::start() { startSequence(); }

// Runs at scene start and again after a successful join, so whatever it calls must bear being
// repeated. Without a login no leagues are requested and the dialog leads to the log-in scene; the
// wallet is shown in both cases.
void LeaguesUI::startSequence()
{
    Zomiq::init();
    showLeagueHints();
    if (Zomiq::IsLoggedIn()) {
        auto me = Zomiq::MyInfo();
        if (me)
            set_text(UserNickNameText, Zomiq::FixFarsi(me->user_data.nickname));
        // Until an answer with leagues sets this again, fillLeagueOverview replies to a tapped
        // card with "loading_contents".
        leaguesLoaded = false;
        bindJoinDialog();
        bindHistoryPanel();
        isLoading = true;
        openPanel = "Leagues";
        // The return value is what is already at hand, and the callback serves the answer that
        // comes later.
        auto cached = Zomiq::GetAllLeagues(engine::bound_to(*this, &LeaguesUI::onLeaguesLoaded));
        // Without a cache this becomes an empty vector, not nullopt. buildLeagueList tells the two
        // apart: nullopt clears the list silently, while an empty vector opens the "no_league"
        // dialog. The check below therefore keeps that dialog from opening before an answer has
        // come.
        leagues = cached ? cached->Leagues : std::vector<LeagueModel>{};
        if (!leagues->empty()) {
            isLoading = true;
            onLeaguesLoaded();
        }
        // Raised only after the binding calls above, because bindJoinDialog does its work just
        // while the count is 0.
        ++startCount;
        gameInfo = Zomiq::GetGameInfo(engine::bound_to(*this, &LeaguesUI::showIntroducerPrize));
        if (gameInfo)
            showIntroducerPrize();
    } else {
        isLoading = false;
        Zomiq::ShowMessageDialog(Zomiq::translate("LoginRequired"), Zomiq::translate("Login"), &openLogin);
    }
    Zomiq::ShowUserWallet();
}

void LeaguesUI::openLogin() { Zomiq::LoadScene("ZomiqLogin"); }

// A stored 0, which is also the default for a missing key, means the hint is still to be shown.
// Writing 1 afterwards keeps it from returning on the next start, and ShowHintBtn writes 0 to
// bring both hints back.
void LeaguesUI::showLeagueHints()
{
    engine::PrefsStore& prefs = active_prefs();
    for (const char* key : {"LeagueMsg1", "LeagueMsg2"}) {
        if (prefs.get_int(key, 0) != 0)
            continue;
        notice(key, 20);
        prefs.set_int(key, 1);
    }
}

void LeaguesUI::ShowHintBtn()
{
    active_prefs().set_int("LeagueMsg1", 0);
    active_prefs().set_int("LeagueMsg2", 0);
    showLeagueHints();
}

// Click handlers are added here without removing earlier ones, so a second pass would make one
// click join twice. The startCount test prevents that when startSequence runs again after a join.
void LeaguesUI::bindJoinDialog()
{
    if (startCount != 0 || !DialogGroup)
        return;
    joinDialog = DialogGroup->get_component<DialogBox>();
    if (!joinDialog)
        return;
    set_text(joinDialog->next_btn_text, Zomiq::translate("SignUp"));
    if (joinDialog->dialogButton)
        joinDialog->dialogButton->on_click.add(*this, [this] { confirmJoin(); });
    for (const auto& b : {joinDialog->backButton, joinDialog->closeBtn})
        if (b)
            b->on_click.add(*this, [this] { hideDialog(); });
}

// Handles three outcomes: an accepted answer with leagues replaces the list, a failed one opens
// the league box, and an accepted one without leagues only ends the wait. In the last two the
// leagues already held stay and are drawn again.
void LeaguesUI::onLeaguesLoaded()
{
    auto response = Zomiq::LatestResponse();
    const bool ok = answered_ok(response);
    if (ok && response->data && response->data->Leagues) {
        isLoading = false;
        leaguesLoaded = true;
        leagues = *response->data->Leagues;
        set_text(LeaguesGroupText, response->msg);
        Zomiq::countEvent("ShowLeagues", 1);
        ZomiqCore::get().isLeagueBoxShown = false;
    } else if (!ok) {
        isLoading = false;
        Zomiq::ShowLeagueMessageBox(Zomiq::translate("noLeague"), false);
        // The first failure shows just the league box. A second one finds firstLoad false, so it
        // also blocks the overviews and shows "ConnectionError".
        if (!firstLoad) {
            overviewBlocked = true;
            notice("ConnectionError");
        }
        firstLoad = false;
    } else {
        isLoading = false;
    }
    buildLeagueList();
}

void LeaguesUI::buildLeagueList()
{
    if (openPanel != "Leagues" || !Container)
        return;
    // The ScrollList sits two levels above the container, so both parents are checked before the
    // lookup.
    engine::ScrollList* list = Container->parent() && Container->parent()->parent()
                                   ? Container->parent()->parent()->get_component<engine::ScrollList>()
                                   : nullptr;
    if (!list)
        return;
    // The rows are filled by index from this vector, so it must match the count given to set_rows.
    // It takes the leagues the player has joined plus those at level "1"; the others add only
    // empty height.
    shownLeagues.clear();
    if (!leagues) {
        list->set_rows(0);
        return;
    }
    if (leagues->empty())
        Zomiq::ShowMessageDialog(Zomiq::translate("no_league"), Zomiq::translate("back"), engine::bound_to(*this, &LeaguesUI::getBack));
    ZomiqCore::get().isLeagueBoxShown = false;
    for (const LeagueModel& league : *leagues)
        if (league.user_joined != 0 || league.level == "1")
            shownLeagues.push_back(league);
    // A card keeps what it was bound to (its rewards, tints and handlers), so each index gets a
    // fresh one.
    list->reuse_rows = false;
    list->row_template = layout;
    // Cards a card spacing apart; the content is a card spacing per league held, shown or not.
    const float hidden = static_cast<float>(leagues->size() - shownLeagues.size());
    list->stride = cardSpacing;
    // With 5 leagues held, 3 shown, a spacing of 40 and a top padding of 10, hidden is 2 and the
    // bottom padding is 80 - 10 = 70. The content is then 10 + 120 + 70 = 200 high, which is 5
    // times 40.
    list->padding.bottom = cardSpacing * hidden - list->padding.top;
    list->fill_row = [this](engine::Object& card, std::size_t i) {
        auto* view = card.get_component<latest_league_layout>();
        if (view)
            view->bindView(shownLeagues[i], engine::bound_to(*this, &LeaguesUI::fillLeagueOverview));
    };
    list->set_rows(shownLeagues.size());
}

// Acts as the tap handler handed to the cards. The two early returns leave the panel and the
// previous selection untouched.
void LeaguesUI::fillLeagueOverview(const LeagueModel& league, bool notStarted)
{
    if (overviewBlocked) {
        notice("ConnectionError");
        return;
    }
    if (!leaguesLoaded) {
        notice("loading_contents");
        return;
    }
    auto* view = LeagueOverview ? LeagueOverview->get_component<::LeagueOverview>() : nullptr;
    set_shown(LeagueOverview, true);
    // Stored as a copy, since the button handlers below run later and cannot rely on the reference
    // passed in.
    selectedLeague = league;
    if (!view)
        return;
    set_text(view->Title, Zomiq::FixFarsi(league.name));
    set_text(view->start, Zomiq::translate("Start") + ":" + league.start);
    set_text(view->finish, Zomiq::translate("Finish") + ":" + league.finish);
    if (view->cost) {
        set_text(view->cost->Title, Zomiq::translate("Membership") + ":");
        view->cost->show_amounts(league.price_c0, league.price_c1, league.price_c2, league.price_c3);
    }
    set_text(view->status1, Zomiq::translate("total_levels") + " : " + league.max_level);
    set_text(view->status2, Zomiq::translate("current_level") + " : " + league.level);
    set_text(view->status3, Zomiq::translate("current_member") + " : " + league.current_users_count);
    set_text(view->status4, Zomiq::translate("max_members") + " : " + league.max_user);
    set_text(view->des, Zomiq::FixFarsi(league.des));
    if (!view->btn)
        return;
    // A league that has not started can be read about but offers no button, so the handlers need
    // no update in that case.
    view->btn->object().set_active(!notStarted);
    if (notStarted)
        return;
    // One button serves whichever league is open; without this, handlers from leagues viewed
    // earlier would fire as well.
    view->btn->on_click.remove_all();
    // Values 0 and 3 both lead to Join. A league with user_joined 3 is therefore listed as joined
    // by buildLeagueList and still offers joining here.
    if (league.user_joined != 0 && league.user_joined != 3) {
        set_text(view->btnText, Zomiq::translate("continue"));
        view->btn->on_click.add(*this, [this] { askLeagueHistory(); });
    } else {
        set_text(view->btnText, Zomiq::translate("Join"));
        view->btn->on_click.add(*this, [this] {
            joinCandidate = selectedLeague;
            showJoinDialog();
        });
    }
}

void LeaguesUI::showJoinDialog()
{
    set_shown(DialogGroup, true);
    if (!joinDialog || !joinCandidate)
        return;
    DialogBox& d = *joinDialog;
    set_text(d.next_btn_text, Zomiq::translate("Join"));
    if (d.MainText)
        d.MainText->object().set_active(false);
    set_shown(d.Buy, true);
    struct Row {
        engine::Ref<engine::Object> group;
        engine::Ref<engine::Text> text;
        const std::string& price;
    };
    // The rows follow the dialog's order, so price_c3 goes to the ticket row and price_c2 to the
    // umoney row. The price members are references into joinCandidate and are valid only while it
    // is unchanged.
    const Row rows[] = {{d.coin_group, d.coin_txt, joinCandidate->price_c0},
                        {d.gem_group, d.gem_txt, joinCandidate->price_c1},
                        {d.ticket_group, d.ticket_txt, joinCandidate->price_c3},
                        {d.umoney_group, d.umoney_txt, joinCandidate->price_c2}};
    bool any = false;
    for (const Row& row : rows) {
        const int value = league_price(row.price);
        set_shown(row.group, value > 0);
        if (value > 0)
            set_text(row.text, std::to_string(value));
        any = any || value > 0;
    }
    // The free label takes the place of the price rows: prices "50", "0", "0", "0" show the coin
    // row with 50 and hide the label, while four zeros show the label alone.
    if (d.free_txt)
        d.free_txt->object().set_active(!any);
}

// Both panels close whether or not Joinleague goes on to send a request; its outcome is told by a
// later dialog or by the reloaded list.
void LeaguesUI::confirmJoin()
{
    if (selectedLeague)
        Joinleague(selectedLeague->id);
    set_shown(DialogGroup, false);
    set_shown(LeagueOverview, false);
}

void LeaguesUI::Joinleague(const std::string& leagueId)
{
    if (!selectedLeague)
        return;
    const LeagueModel& l = *selectedLeague;
    // A balance equal to the price is enough: 100 coins cover a price_c0 of "100".
    if (Zomiq::GetCoin() >= league_price(l.price_c0) && Zomiq::GetGem() >= league_price(l.price_c1) &&
        Zomiq::GetUMoney() >= league_price(l.price_c2)) {
        // Stays set until onJoinLeagueResult clears it, and update() shows the loading panel
        // meanwhile.
        isLoading = true;
        Zomiq::JoinLeague(ZomiqCore::get().GameId, leagueId, engine::bound_to(*this, &LeaguesUI::onJoinLeagueResult));
    } else {
        Zomiq::ShowMessageDialog(Zomiq::translate("noMoney", 20), "", {}, "", {}, Zomiq::translate("Back"));
    }
}

// The flag passed in is ignored, and success is judged from the latest response. A msg other than
// "200" is shown even when the join succeeded.
void LeaguesUI::onJoinLeagueResult(bool)
{
    auto response = Zomiq::LatestResponse();
    if (response && response->msg != "200")
        notice(response->msg);
    isLoading = false;
    if (answered_ok(response)) {
        set_shown(LeagueHistory, false);
        ZomiqCore::get().isLeagueBoxShown = false;
        // Loads the leagues again so that the card and its button reflect the new membership.
        startSequence();
    }
}

void LeaguesUI::showIntroducerPrize()
{
    // Once the info is held it is read again without a callback; only the first, empty case
    // registers this method to be called when the answer arrives.
    gameInfo = gameInfo ? Zomiq::GetGameInfo() : Zomiq::GetGameInfo(engine::bound_to(*this, &LeaguesUI::showIntroducerPrize));
    if (!gameInfo)
        return;
    set_text(PrizeTitle, Zomiq::translate("introPrizeText"));
    std::string nickname;
    if (auto me = Zomiq::MyInfo(); me)
        nickname = me->user_data.nickname;
    set_text(PrizeText, Zomiq::FixFarsi(nickname) + Zomiq::translate("introTitle"));
    struct Row {
        engine::Ref<engine::Object> group;
        engine::Ref<engine::Text> text;
        const std::string& value;
    };
    const Row rows[] = {{Prize_c0_group, Prize_c0_text, gameInfo->int_gift_c0},
                        {Prize_c1_group, Prize_c1_text, gameInfo->int_gift_c1},
                        {Prize_c3_group, Prize_c3_text, gameInfo->int_gift_c3}};
    bool any = false;
    for (const Row& row : rows) {
        const bool on = has_price(row.value);
        set_shown(row.group, on);
        if (on)
            set_text(row.text, row.value);
        any = any || on;
    }
    // With no prize to show, the whole panel is hidden, title included.
    set_shown(PrizePanel, any);
}

// Other methods change isLoading and the box flag, and this makes the panels follow. Showing or
// hiding LoadingPanel or MessageBox directly would be undone on the next frame.
void LeaguesUI::update()
{
    set_shown(AlphaPanel, active(LeagueHistory) || active(DialogGroup) || active(MessagePanel) ||
                         active(LeagueTopScoresGroup) || active(MessageBox));
    if (engine::input().get_key_down(engine::Key::Escape))
        getBack();
    set_shown(LoadingPanel, isLoading);
    const ZomiqCore& core = ZomiqCore::get();
    set_shown(MessageBox, core.isLeagueBoxShown);
    // The text is compared first so that the label is set only when it changed, not on every
    // frame.
    if (MessageBoxText && MessageBoxText->text_utf8() != core.leagueBoxText)
        MessageBoxText->set_text_utf8(core.leagueBoxText);
}

// Closes one layer per call, topmost first: with the top scores open over the history, the first
// call hides the scores, the second the history, and the third leaves the scene.
void LeaguesUI::getBack()
{
    if (topScoresOpen) {
        set_shown(LeagueTopScoresGroup, false);
        topScoresOpen = false;
    } else if (!historyOpen) {
        Zomiq::ShowUserWallet();
        Zomiq::LoadScene(Zomiq::getLeaguePreviouseScene());
    } else {
        set_shown(LeagueHistory, false);
        historyOpen = false;
    }
}

void LeaguesUI::CloseLeagueOverview() { set_shown(LeagueOverview, false); }
void LeaguesUI::hideDialog() { set_shown(DialogGroup, false); }
void LeaguesUI::hideMsg() { set_shown(MessagePanel, false); }

// leagueBoxHideOnClose picks between dismissing the box and going back a step. Dismissing clears
// the flag and not the panel, because update() sets the panel from the flag.
void LeaguesUI::HideMessageBox()
{
    if (!ZomiqCore::get().leagueBoxHideOnClose)
        getBack();
    else
        ZomiqCore::get().isLeagueBoxShown = false;
}
