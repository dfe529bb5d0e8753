#pragma once
// The leagues scene's controller: the league list (cache first, then the answer), the overview of
// one league, the join with its price check (the join travels with the next sync), the one-time
// hints, the introducer prize, the league message box, the loading and dimming layers, and Back.

#include <optional>
#include <string>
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

    // Button actions.
    void getBack();
    void Joinleague(const std::string& leagueId);
    void CloseLeagueOverview();
    void hideDialog();
    void hideMsg();
    void HideMessageBox();
    void ShowHintBtn();

    void fillLeagueOverview(const LeagueModel& league, bool notStarted);
    void onLeaguesLoaded();
    void onJoinLeagueResult(bool ok);
    void showJoinDialog();
    void confirmJoin();
    void playLeague();

protected:
    void start() override;
    void update() override;

private:
    void startSequence();
    void showLeagueHints();
    void bindJoinDialog();
    void buildLeagueList();
    void showIntroducerPrize();
};
