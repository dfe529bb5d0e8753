#pragma once
// The leagues scene's controller: the league list (cache first, then the answer), the overview of
// one league, the join with its price check (the join travels with the next sync), the one-time
// hints, the introducer prize, the league message box, the loading and dimming layers, and Back.
// A joined league's history (one row per level, with the play button) and the top scores of a
// level (first places and the places around the player) open over the list; they are defined in
// league_history.cpp.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_models.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
class Text;
class Button;
} // namespace engine

class DialogBox;
class Reward_item;

// The overview panel's view holder.
class LeagueOverview : public engine::Component {
public:
    engine::Ref<engine::Text> Title, start, finish, status1, status2, status3, status4, des, btnText;
    engine::Ref<Reward_item> cost;
    engine::Ref<engine::Button> btn;
};

// A history row's view holder; the row's first child carries the image that is tinted.
class LeagueHistoryItem : public engine::Component {
public:
    engine::Ref<engine::Text> historyLvl, historyUsers;
    engine::Ref<engine::Object> levelSign, LevelIndicator;
};

// A score row's view holder; the row's first child carries the image that is tinted.
class LeagueTopScoreLayOut : public engine::Component {
public:
    engine::Ref<engine::Text> topScoreNumber, topScoreNickName, topScoreScoreTxt;
    engine::Ref<engine::Object> addFriend;
};

// Rows of the history stand 120 units apart, score rows 60.
inline constexpr float kHistoryRowSpacing = 120;
inline constexpr float kLeagueScoreRowSpacing = 60;

// A price text as a whole number; absent, empty or unreadable prices count as free.
int league_price(const std::string& text);

class LeaguesUI : public engine::Component {
public:
    engine::Ref<engine::Object> Container;
    std::string layout; // the card template
    float cardSpacing = 40; // the list's height per league
    engine::Ref<engine::Text> LeaguesGroupText;
    engine::Ref<engine::Object> LeagueOverview, DialogGroup, MessageBox, MessagePanel, LoadingPanel, AlphaPanel;
    engine::Ref<engine::Text> MessageBoxText, UserNickNameText;
    engine::Ref<engine::Object> PrizePanel, Prize_c0_group, Prize_c1_group, Prize_c3_group;
    engine::Ref<engine::Text> PrizeTitle, PrizeText, Prize_c0_text, Prize_c1_text, Prize_c3_text;
    engine::Ref<engine::Object> LeagueHistory, LeagueTopScoresGroup, LeagueTopScoresContent, dependsOnMyScoreContent;
    std::string Historylayout;          // the history row template
    std::string LeagueTopScoresLayout;  // the score row template

    std::optional<std::vector<LeagueModel>> leagues;
    std::optional<GameInfoModel> gameInfo;
    bool isLoading = true;
    std::string openPanel = "Leagues";
    bool leaguesLoaded = false;
    int startCount = 0;
    std::optional<LeagueModel> selectedLeague;
    std::optional<LeagueModel> joinCandidate;
    engine::Ref<DialogBox> joinDialog;
    bool overviewBlocked = false;
    bool firstLoad = true;
    engine::Ref<engine::Object> historyContent, playButton;
    bool historyOpen = false;
    bool topScoresOpen = false;
    std::vector<TopScoreModel> leagueTopScores;
    std::vector<TopScoreModel> aroundMyScore;  // the scores around the user's, as shown
    std::vector<LeagueModel> historyEntries;   // the league history, as shown
    std::vector<LeagueModel> shownLeagues;     // the league cards, as shown
    std::optional<TopScoreModel> selectedScorer;

    // Button actions.
    void getBack();
    // The login dialog's action: loads the log-in scene.
    static void openLogin();
    void Joinleague(const std::string& leagueId);
    void CloseLeagueOverview();
    void hideDialog();
    void hideMsg();
    void HideMessageBox();
    void ShowHintBtn();
    void hideTopScores();
    void hideHistory();

    void fillLeagueOverview(const LeagueModel& league, bool notStarted);
    void onLeaguesLoaded();
    void onJoinLeagueResult(bool ok);
    void showJoinDialog();
    void confirmJoin();
    void playLeague();

    // History and top scores.
    void askLeagueHistory();
    void onLeagueHistoryLoaded();
    void onLeagueHistoryFailed();
    void requestLeagueTopScores(const std::string& leagueId);
    void onLeagueTopScoresLoaded();
    void onLeagueTopScoresFailed();
    void showScorerChoices(const TopScoreModel& entry);
    void openPlayerPage();
    void sendFriendRequestToScorer();
    void onFriendRequestSent();
    void onFriendRequestFailed();

protected:
    void start() override;
    void update() override;

private:
    void startSequence();
    void showLeagueHints();
    void bindJoinDialog();
    void buildLeagueList();
    void showIntroducerPrize();
    void bindHistoryPanel();
    void buildLeagueHistory();
    void buildLeagueTopScores();
    void fillScoreList(const std::vector<TopScoreModel>& entries, engine::Object& content, const std::string& ownId);
    // Ends the wait; true for an "OK" answer of the request `tag`, else the closable box shows
    // "LeagueError" for a refusal and "ConnectionError" for anything else.
    bool takeLeagueAnswer(std::string_view tag);
};
