#pragma once
// The top-score board: the best scores of the current level in three tables (this week, this
// month, all time), one per tab, and a fourth view with the player's own confirmed scores. The
// tables show the cached ones at once and the server's answer when it comes; an answer is used
// only when it is a top-scores answer that says "OK" and holds the tables.

#include <optional>
#include <string>
#include <vector>

#include "core/data_models.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
class Text;
class Image;
} // namespace engine

// Whether an answer can fill the board's tables.
bool usable_top_scores(const Result* answer);

class LeaderBoardUI : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> TopScoresTabs; // tab panels, in tab order
    std::vector<engine::Ref<engine::Image>> TabButtons;     // the tabs' buttons, then the own-scores button
    engine::Ref<engine::Object> TopScoresGroup, TopScoresWeek, TopScoresMonth, TopScoresTotal;
    engine::Ref<engine::Object> MyScores, MyScoreGroup;
    std::string TopScoresLayout; // the score row template
    engine::Ref<engine::Text> UserNickNameText, LoadingText;
    engine::Ref<engine::Object> MessageGroup, LoadingPanel;
    engine::Ref<engine::Text> Message;
    int Limit = 30;
    float rowSpacing = 60;
    float myScoreSpacing = 30;

    std::optional<TopScoreSaved> scoresSaved;
    bool replyReceived = false;
    bool isLoading = false;

    // Button actions.
    void SelectTab(int index);
    void GetMyScores();
    void GoNext();
    void getBack();

    void TopScores();
    void TopScoresCallBack();
    void onTopScoresFailed();

protected:
    void start() override;

private:
    void fillTables(const TopScore& tables);
    void fillTable(const std::vector<TopScoreModel>& entries, engine::Object* content);
    void setLoading(bool on);
    void showMessage(const std::string& key);
    void highlightTab(std::size_t index);

    TopScore shownTables;
    std::vector<score> myRecords;
};
