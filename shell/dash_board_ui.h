#pragma once
// DashBoardUI: the profile dashboard. One panel at a time (the user's details, the inbox, the
// friends, the leagues), a loading state while a tab waits for its first answer, the login
// requirement on entry, and the refresh pattern of the list tabs: the cached copy at once once a
// tab has been drawn, redrawn from the answer when it comes. DashboardUserInfo holds the
// user-info labels.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/callbacks.h"
#include "core/data_models.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Engine;
class ScrollList;
class InputField;
class Object;
class Text;
} // namespace engine

class DashboardUserInfo : public engine::Component {
public:
    engine::Ref<engine::Text> name, lastName, nickName, birthDate, email, phoneNumber, newMsg, Gem, uMoney;
};

class DashBoardUI : public engine::Component {
public:
    // The list panels' rows objects (MessageListGroup, FriendsListGroup, ...) are the contents of
    // scroll lists (listOf): only the rows in view exist.
    engine::Ref<engine::Object> UserInfoGroup, MessagesGroup, MessageListGroup, MessageDetailGroup, FullMessageDetail,
        SendMessageGroup, MessageText, FriendsGroup, FriendsListGroup, FriendSearchGroup, FriendSearchContent,
        RequestsListGroup, RequestsListContent, TopScoresGroup, MyLeaguesGroup, LeaguesContainer, AllLeaguesGroup,
        AllLeaguesContainer, MyGamesGroup, GamesContainer;
    engine::Ref<engine::InputField> FriendsNickName;
    // Registered row templates; children are addressed by index under the row.
    std::string MessageLayout, FriendLayout, FriendsSearchLayout, RequestsLayout, LeagueLayout, TopScoresLayout,
        GamesLayout;
    engine::Ref<engine::Object> TopScoresWeek, TopScoresMonth, TopScoresTotal;
    std::vector<engine::Ref<engine::Object>> TopScoresTabs;
    engine::Ref<engine::Object> LoadingGroup;
    engine::Ref<engine::Text> message;
    // Shown in a list panel while its list is empty; optional.
    engine::Ref<engine::Object> EmptyMessages, EmptyFriends, EmptySearch, EmptyRequests, EmptyLeagues, EmptyGames;

    bool isLoading = false;
    std::string currentPanel;
    bool pickFriendMode = false;
    std::string selectedFriendId;
    bool firstMessages = true, firstFriends = true, firstMyLeagues = true, firstTopScores = true, firstGames = true;
    std::optional<TopScoreSaved> cachedTopScores;
    std::optional<UserInfoSaveModel> cachedUserInfo;
    std::optional<SavedMessages> cachedMessages;
    std::optional<Friends> cachedFriends;
    std::optional<MyLeaguesSaved> cachedMyLeagues;
    std::optional<AdsModel> cachedAds;

    void getUserInfo();
    void getMessagesList();
    void ShowMessage(const std::string& messageId);
    void SendMessageToFriend();
    void showFriends();
    void SelectFriend(const std::string& friendId);
    void submitMessage();
    void showSearchMenu();
    void SearchFriends();
    void SendFriendRequest(const std::string& userId);
    void FriendsRequests();
    void AcceptRequest(const std::string& userId);
    void RejectRequest(const std::string& userId);
    void TopScores();
    void SelectTab(int index);
    void MyLeagues();
    void AllLeagues() {}
    void Joinleague(const std::string& leagueId);
    void Games();

    // Shows the named panel (one of the eleven; any other name shows none); no name enters the
    // loading state.
    void showPanel(const std::optional<std::string>& name);
    static void clearChildren(engine::Object* container);
    // The scroll list a list's rows object belongs to (the rows object is its content).
    static engine::ScrollList* listOf(engine::Object* rows);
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
    void GamesCallBack();
    void FullMessageCallBack();
    void SentMessageCallBack();
    void SearchCallBack();
    void RequestsCallBack();
    void RequestOutcomeCallBack();
    void JoinCallBack();
    // Steps 4 and 5 of the list tabs' refresh; false when the answer was not drawn.
    bool listAnswerUsable(const std::string& panelName, bool cacheHasList);
    void showFailure(const std::string& key);
    // The server's own text, shaped, on the status line.
    void showServerMessage();
    // Enters the loading state, or draws the cached list at once when the tab was drawn before.
    void settle(bool drawCache, const std::string& panelName, void (DashBoardUI::*handler)());
    // The handler as a request's callback; `unreached` for the one run when the server could not
    // be reached, so the handler does not judge by an older answer.
    SuccessCallback answerTo(void (DashBoardUI::*handler)(), bool unreached);
    // The answer being handled: good, and its data (none when the server was not reached).
    bool answerOk() const;
    const MainModel* answerData() const;
    // Sends one request whose handler shows the outcome, and waits for it unless it was
    // answered inside the call.
    void sendAndWait(const std::function<void(SuccessCallback, FailCallback)>& send, void (DashBoardUI::*handler)());
    bool answeredInCall_ = false;
    bool unreached_ = false;
    // The answer whose data the panels are reading (answerData).
    mutable std::shared_ptr<const Result> readAnswer_;
    // What the lists show; their rows are filled from these as they scroll into view.
    std::vector<MessagesModel> shownMessages_;
    std::vector<FriendModel> shownFriends_, shownRequests_;
    std::vector<LeagueModel> shownLeagues_;
    ::TopScore shownScores_;
    std::vector<::SearchFriends> shownSearch_;
    std::vector<Ad> shownGames_;
};

// Switches the dashboard between its portrait layout (tab row over the panels) and its landscape
// layout (a header and a tab column beside the panels), by the screen's shape.
class DashbordUIManager : public engine::Component {
public:
    engine::Ref<engine::Object> portraitMenu, landScapeMenu, header, userInfoContent, content;
    bool changeToPortrait = false, isPortrait = false, isLandscape = false, changeToLandscape = false;

protected:
    void start() override;
    void update() override;

private:
    void apply(bool landscape, engine::Vec2 upperRight, float spacing);
};

// Builds the dashboard scene and registers its row templates.
void build_dashboard_scene();
void register_dashboard_templates(engine::Engine& e);

inline constexpr const char* kDashboardScene = "ZomiqDashBoard";
