#pragma once
// DashBoardUI: the profile dashboard. One panel at a time (the user's details, the inbox, the
// friends, the leagues), a loading state while a tab waits for its first answer, the login
// requirement on entry, and the refresh pattern of the list tabs: the cached copy at once once a
// tab has been drawn, redrawn from the answer when it comes. DashboardUserInfo holds the
// user-info labels.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/data_models.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Engine;
class Object;
class Text;
} // namespace engine

class DashboardUserInfo : public engine::Component {
public:
    engine::Ref<engine::Text> name, lastName, nickName, birthDate, email, phoneNumber, newMsg, Gem, uMoney;
};

class DashBoardUI : public engine::Component {
public:
    engine::Ref<engine::Object> UserInfoGroup, MessagesGroup, MessageListGroup, MessageDetailGroup, SendMessageGroup,
        FriendsGroup, FriendsListGroup, FriendSearchGroup, RequestsListGroup, TopScoresGroup, MyLeaguesGroup,
        LeaguesContainer, AllLeaguesGroup, MyGamesGroup;
    // Registered row templates; children are addressed by index under the row.
    std::string MessageLayout, FriendLayout, LeagueLayout, TopScoresLayout;
    engine::Ref<engine::Object> TopScoresWeek, TopScoresMonth, TopScoresTotal;
    std::vector<engine::Ref<engine::Object>> TopScoresTabs;
    engine::Ref<engine::Object> LoadingGroup;
    engine::Ref<engine::Text> message;

    bool isLoading = false;
    std::string currentPanel;
    bool pickFriendMode = false;
    bool firstMessages = true, firstFriends = true, firstMyLeagues = true, firstTopScores = true;
    std::optional<TopScoreSaved> cachedTopScores;
    std::optional<UserInfoSaveModel> cachedUserInfo;
    std::optional<SavedMessages> cachedMessages;
    std::optional<Friends> cachedFriends;
    std::optional<MyLeaguesSaved> cachedMyLeagues;

    void getUserInfo();
    void getMessagesList();
    void showFriends();
    void MyLeagues();
    void TopScores();
    void SelectTab(int index);
    void SendFriendRequest(const std::string& userId);
    void AllLeagues() {}

    // Shows the named panel (one of the eleven; any other name shows none); no name enters the
    // loading state.
    void showPanel(const std::optional<std::string>& name);
    static void clearChildren(engine::Object* container);
    // The panel object of a name; null for a name of no built panel.
    engine::Object* panel(const std::string& name) const;

protected:
    void start() override;
    void update() override;

private:
    void UserInfoCallBack();
    void MessagesCallBack();
    void FriendsCallBack();
    void LeaguesCallBack();
    void TopScoresCallBack();
    // Steps 4 and 5 of the list tabs' refresh; false when the answer was not drawn.
    bool listAnswerUsable(const std::string& panelName, bool cacheHasList, bool answerHasList);
    void showFailure(const std::string& key);
    // Enters the loading state, or draws the cached list at once when the tab was drawn before.
    void settle(bool drawCache, const std::string& panelName, void (DashBoardUI::*handler)());
    bool answeredInCall_ = false;
};

// Stacks `count` copies of a row template in `container` at `spacing` units per row, each filled
// by `fill`, and sizes the container to width `width` and the rows' height.
void stack_rows(engine::Object* container, const std::string& rowTemplate, std::size_t count, float spacing,
                float width, const std::function<void(engine::Object& row, std::size_t index)>& fill);

// Builds the dashboard scene and registers its row templates.
void build_dashboard_scene();
void register_dashboard_templates(engine::Engine& e);

inline constexpr const char* kDashboardScene = "ZomiqDashBoard";
