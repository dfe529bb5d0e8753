#pragma once
// The find-friends screen: search the platform's users by a typed text and send a friend request
// to any person found.

#include <string>
#include <vector>

#include "core/data_models.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Engine;
class InputField;
class Object;
} // namespace engine

class findFriendsUI : public engine::Component {
public:
    engine::Ref<engine::InputField> search_name;
    engine::Ref<engine::Object> FriendsList;
    engine::Ref<engine::Object> FriendLayout;
    engine::Ref<engine::Object> Loading;

    void Search();
    void goBack();
    void sendRequest(const std::string& personId);

private:
    void showLoading();
    void hideLoading();
    void onSearchResult();
    void onSearchFailed();
    void onRequestSent();
    void onRequestSendFailed();

    // Rows of every answer stay, each answer's after the earlier ones.
    std::size_t rowCount = 0;
    std::vector<SearchFriends> people; // every row shown, in order
};

void register_find_friends_scene(engine::Engine& e);
