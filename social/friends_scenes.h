/*
 * Declares two components that drive friend and request lists, and two smaller ones that hold
 * references to one row's parts. FriendsUI keeps two vectors, friends and requests, and its row
 * actions take a position in them, while friends_request_ui answers a request by a string id. Both
 * declare separate loaded and failed handlers, so replies arrive through callbacks and not as
 * return values.
 */
#pragma once
// The friends screen and the friend-requests screen.

#include <string>
#include <vector>

#include "core/callbacks.h"
#include "core/data_models.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Engine;
class Image;
class Object;
class Text;
} // namespace engine

// One friend row's parts.
class FreindsLayoutDataModel : public engine::Component {
public:
    engine::Ref<engine::Object> Panel;
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> LastLogin;
    engine::Ref<engine::Text> BirthDate;
    engine::Ref<engine::Image> Pic;
    void on_copied(const engine::ObjectCopy& copy) override;
};

// One person row's parts, shared by the request list.
class friend_req_layout : public engine::Component {
public:
    engine::Ref<engine::Text> nickname;
    engine::Ref<engine::Image> img;
    engine::Ref<engine::Object> request;
    engine::Ref<engine::Object> reject;
    void on_copied(const engine::ObjectCopy& copy) override;
};

class FriendsUI : public engine::Component {
public:
    engine::Ref<engine::Object> FriendsContent;
    engine::Ref<engine::Object> FriendLayout;
    engine::Ref<engine::Object> LoadingPanel;
    engine::Ref<engine::Text> EmptyFriends;
    engine::Ref<engine::Object> DialogPanel;
    engine::Ref<engine::Object> RequestContents;
    engine::Ref<engine::Object> RequestLayout;
    engine::Ref<engine::Text> EmptyRequest;

    void addFriend();
    void showRequests();
    void showRequestsList();
    void HideDialog();
    void getBack();
    // The index is a position in requests, so it means the same person only until that vector is
    // next replaced.
    void acceptRequest(std::size_t index);
    void rejectRequest(std::size_t index);

    // Hands out the live member and not a copy, so a caller sees later changes and must not keep
    // the reference longer than this component.
    const std::vector<FriendModel>& shownFriends() const { return friends; }
    const std::vector<FriendModel>& shownRequests() const { return requests; }
    bool loading() const { return isLoading; }

    void start() override;
    void update() override;

private:
    void begin();
    void onFriendsLoaded();
    void onFriendsFailed();
    void buildFriendList();
    void onFriendRowTouched(std::size_t index);
    void openPlayerPage();
    void openChatWithFriend();
    void onFriendRequestsLoaded();
    void onRequestsFailed();
    void buildRequestList();
    void reloadScene();
    void reloadRequests();
    void answerFailed();

    std::vector<FriendModel> friends;
    std::vector<FriendModel> requests;
    // Zero is also the index of the first friend, so this value alone can't tell whether a friend
    // has been picked.
    std::size_t selectedFriend = 0;
    // Starts true, so the screen counts as loading before a first reply has come.
    bool isLoading = true;
};

class friends_request_ui : public engine::Component {
public:
    engine::Ref<engine::Object> requestList;
    engine::Ref<engine::Object> request_layout;
    engine::Ref<engine::Object> Loading;

    void goBack();
    void loadRequests();
    void acceptRequestRow(const std::string& id);
    void rejectRequestRow(const std::string& id);

    void start() override;

private:
    using Answer = void (*)(const std::string&, SuccessCallback, FailCallback);
    // Accepting and rejecting can share this path because the function to call is passed in.
    // Answer is a plain function pointer, so a lambda that captures something won't convert to it.
    void answerRequest(const std::string& id, Answer answer);
    void showLoading();
    void hideLoading();
    void onRequestsLoaded();
    void onRequestsFailed();
    void onRequestAnswered();
    void onAnswerFailed();

    std::vector<FriendModel> requests; // the rows shown
};

void register_friends_scenes(engine::Engine& e);
