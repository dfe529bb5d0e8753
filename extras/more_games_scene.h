#pragma once
// The more-games scene: the maker's other games from the saved ad list, one tile each with the
// game's name and icon, opening the game's link when pressed. A spinner shows until the first
// icon request has ended. Until the list arrives the screen checks the connection by fetching a
// public page, pausing 3 to 5 s of game time between two checks, and offers a retry in an
// offline dialog, of which at most one is up at a time.

#include <string>
#include <vector>

#include "core/data_models.h"
#include "core/process_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Engine;
class Image;
class Object;
class ObjectCopy;
class Text;
} // namespace engine

struct MoreGameDataModel {
    std::string url;
    std::string name; // shaped for display
    std::string id;   // the ad's id, also its icon's picture id
};

class MoreGameItem : public engine::Component {
public:
    MoreGameDataModel data;
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Image> img;
    int index = 0;

    void Open();
    void OnIconLoaded();

    void on_copied(const engine::ObjectCopy& copy) override;

protected:
    void start() override;
};

namespace engine {
class ScrollList;
}

class MoreGamesUI : public engine::Component {
public:
    static constexpr int kAdCount = 10;
    static constexpr double kTilePause = 0.4;
    static constexpr float kMinCheckPause = 3;
    static constexpr float kMaxCheckPause = 5;
    // The public page the connection check fetches over plain HTTP.
    inline static ProcessWide<std::string> netCheckUrl{"http://www.example.com/"};
    // False while the spinner must show; one value for the whole app.
    inline static ProcessWide<bool> isDone{false};

    std::string btnTemplate; // a template carrying a MoreGameItem
    engine::Ref<engine::Object> itemParent;
    engine::Ref<engine::Object> loading;
    std::vector<engine::Ref<engine::Object>> gameBtns;

    void CheckNet();
    void BackToPreviousScene();
    void OnAdsListLoaded();
    void OnNetChecked(bool ok);
    void RetryLoad();
    void ListGames();

    bool list_loaded() const { return listLoaded; }
    bool offline_dialog_up() const { return offlineDialogUp_; }

protected:
    void start() override;
    void update() override;

private:
    engine::Routine CheckInternetRoutine();
    engine::Routine ListGamesRoutine();
    engine::ScrollList* tile_list() const;
    void AskAds(bool flag);

    AdsModel ads;
    bool listLoaded = false;
    bool offlineDialogUp_ = false;
    engine::RoutineHandle check_;
    engine::RoutineHandle listing_;
};

// The scene "ZomiqMoreGames": the title band, the scrolling list, the spinner and Back.
void build_more_games_scene();
void register_more_games_templates(engine::Engine& e);
