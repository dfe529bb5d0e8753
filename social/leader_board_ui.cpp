/*
 * Fills the score board and switches between its views. On start it requests the top scores, draws
 * a cached copy if there is one, and replaces it when a usable answer arrives; the player's own
 * scores are read directly and need no callback. Tables and own records are copied into members,
 * because rows are filled from them later. Which tab is open and whether the tables may be seen at
 * all are kept apart, as visibility of the tab panels and of TopScoresGroup.
 */
#include "social/leader_board_ui.h"

#include "core/request_names.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/object.h"
#include "engine/core/owner_bound.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shell/overlay_kit.h"
#include "shell/screen_texts.h"
#include "social/league_rows.h"
#include "social/messages_kit.h"

using engine::Object;

namespace {

engine::Text* text_of(Object* o) { return o ? o->get_component<engine::Text>() : nullptr; }

} // namespace

bool usable_top_scores(const Result* answer)
{
    // The type is checked because the board reads the latest response, which need not belong to
    // its own request. The order matters as well: answer and data are tested before they are
    // dereferenced.
    return answered_ok(answer) && answer->type == RequestNames::TopScores && answer->data &&
           answer->data->TopScores;
}

void LeaderBoardUI::start()
{
    if (Zomiq::IsLoggedIn()) {
        auto me = Zomiq::MyInfo();
        if (me)
            league_ui::set_text(UserNickNameText, me->user_data.nickname);
    }
    TopScores();
    // Runs after TopScores but doesn't undo it: this opens the week panel, while TopScoresGroup
    // stays hidden if there is nothing to show.
    SelectTab(0);
    Zomiq::HideUserWallet();
}

void LeaderBoardUI::TopScores()
{
    Zomiq::countEvent("ShowLeaderBoard", 1);
    // Clears a message left by an earlier attempt, so that it doesn't cover the new tables.
    set_shown(MessageGroup, false);
    // Without an account the board says so at once instead of waiting for tables.
    if (!Zomiq::IsLoggedIn()) {
        setLoading(false);
        set_shown(TopScoresGroup, false);
        showMessage("LoginRequired");
        return;
    }
    setLoading(true);
    show_key(LoadingText.get(), "loading_contents");
    auto cached = Zomiq::GetTopScores(ZomiqCore::get().currentLevel, Limit, engine::bound_to(*this, &LeaderBoardUI::TopScoresCallBack),
                                      engine::bound_to(*this, &LeaderBoardUI::onTopScoresFailed));
    if (cached) {
        // Besides holding the cached tables, scoresSaved tells TopScoresCallBack whether rows are
        // already on screen, which is why the other branch resets it.
        scoresSaved = *cached;
        fillTables(scoresSaved->TopScores);
        set_shown(TopScoresGroup, true);
    } else {
        scoresSaved.reset();
        set_shown(TopScoresGroup, false);
    }
}

void LeaderBoardUI::TopScoresCallBack()
{
    setLoading(false);
    auto answer = Zomiq::LatestResponse();
    if (usable_top_scores(answer.get())) {
        fillTables(*answer->data->TopScores);
        set_shown(TopScoresGroup, true);
        set_shown(MessageGroup, false);
        league_ui::set_text(LoadingText, answer->msg);
        replyReceived = true;
        return;
    }
    // The rows already shown stay; an error with nothing to show says so.
    show_key(LoadingText.get(), "loading_contents");
    const bool refused = answer && answer->type == RequestNames::TopScores && answer->result != "OK";
    // With nothing cached, the result "ERROR" gives ScoresError and any other refusal gives
    // ConnectionError. With cached rows the board stays as it is and no message covers them.
    if (refused && !scoresSaved)
        showMessage(answer->result == "ERROR" ? "ScoresError" : "ConnectionError");
}

void LeaderBoardUI::onTopScoresFailed()
{
    setLoading(false);
    showMessage("ConnectionFailed");
}

void LeaderBoardUI::fillTables(const TopScore& tables)
{
    // The rows read their entries as they come into view, so the tables are kept here.
    shownTables = tables;
    fillTable(shownTables.week, TopScoresWeek.get());
    fillTable(shownTables.month, TopScoresMonth.get());
    fillTable(shownTables.total, TopScoresTotal.get());
}

// The row filler keeps a reference to entries, so the caller must pass a vector that outlives this
// call. fillTables passes members of shownTables for that reason.
void LeaderBoardUI::fillTable(const std::vector<TopScoreModel>& entries, Object* content)
{
    if (!content)
        return;
    const bool tappable = ZomiqCore::get().ReferToZomiq;
    league_ui::show_rows(TopScoresLayout, *content, entries.size(), rowSpacing,
                         [this, &entries, tappable](Object& row, std::size_t i) {
        const TopScoreModel& entry = entries[i];
        // Places count from 1 while entries count from 0, so the first row reads "1-".
        show_text(text_of(row.child(0)), std::to_string(i + 1) + "-");
        show_text(text_of(row.child(1)), entry.NickName);
        show_text(text_of(row.child(2)), entry.score);
        if (Object* hidden = row.child(4))
            hidden->set_active(false);
        // The nickname is copied into the handler, so a press still opens the right player after
        // the tables have been replaced. Rows get no handler when ReferToZomiq is off.
        if (auto* button = row.get_component<engine::Button>(); button && tappable)
            button->on_click.add(*this, [nickname = entry.NickName] { league_ui::open_player_page(nickname); });
    });
}

void LeaderBoardUI::GetMyScores()
{
    const ScoresModel mine = Zomiq::GetScores(Limit);
    if (MyScores) {
        // Only the first score group is used, and no group at all gives an empty list. The records
        // are kept in a member because the row filler reads them by index.
        myRecords = mine.Scores.empty() ? std::vector<score>{} : mine.Scores.front().data;
        league_ui::show_rows(TopScoresLayout, *MyScores, myRecords.size(), myScoreSpacing, [this](Object& row, std::size_t i) {
            show_text(text_of(row.child(0)), std::to_string(i + 1) + "-");
            // An own record has a single value to show, so it goes in the wide nickname column and
            // the score column is blanked.
            show_text(text_of(row.find_child("NickName")), myRecords[i].value);
            show_text(text_of(row.child(2)), "");
            if (Object* hidden = row.child(4))
                hidden->set_active(false);
        });
    }
    for (const auto& tab : TopScoresTabs)
        set_shown(tab, false);
    set_shown(MyScores, true);
    set_shown(MyScoreGroup, true);
    // The own-scores button comes right after the table tabs, so with three tabs its index is 3.
    highlightTab(TopScoresTabs.size());
}

void LeaderBoardUI::SelectTab(int index)
{
    // Exactly one panel matches a valid index: 1 shows the month and hides the other two. A
    // negative index hides them all and leaves the button colours alone.
    for (std::size_t i = 0; i < TopScoresTabs.size(); ++i)
        set_shown(TopScoresTabs[i], static_cast<int>(i) == index);
    set_shown(MyScores, false);
    set_shown(MyScoreGroup, false);
    if (index >= 0)
        highlightTab(static_cast<std::size_t>(index));
}

void LeaderBoardUI::highlightTab(std::size_t index)
{
    // Recolours every button on each call, so the tab chosen before loses its highlight without
    // being remembered.
    for (std::size_t i = 0; i < TabButtons.size(); ++i)
        if (TabButtons[i])
            TabButtons[i]->set_color(i == index ? palette::teal : palette::lavender);
}

void LeaderBoardUI::GoNext()
{
    Zomiq::ShowUserWallet();
    Zomiq::LoadScene(Zomiq::getLeaderBoardNextScene());
}

void LeaderBoardUI::getBack()
{
    Zomiq::ShowUserWallet();
    Zomiq::LoadScene(Zomiq::getLeaderBoardPreviouseScene());
}

void LeaderBoardUI::setLoading(bool on)
{
    isLoading = on;
    set_shown(LoadingPanel, on);
}

void LeaderBoardUI::showMessage(const std::string& key)
{
    show_key(Message.get(), key);
    set_shown(MessageGroup, true);
}
