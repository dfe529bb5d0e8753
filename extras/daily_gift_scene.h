#pragma once
// The daily gift scene: one spin of the prize wheel a day. It asks the server for the day's
// prizes through the sync, puts the first ten on the wheel, grants the prize the wheel stops on
// and reports the outcome in a status panel.

#include <string>
#include <vector>

#include "core/data_models.h"
#include "core/shared_records.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
class Text;
} // namespace engine

class DailyGiftSceneController : public engine::Component {
public:
    // Game seconds the scene waits for the sync answer before it shows the error status.
    static constexpr double kSyncTimeout = 20;

    engine::Ref<engine::Object> SpinButtonPanel;
    engine::Ref<engine::Object> LoadingPanel;
    engine::Ref<engine::Object> StatusPanel;
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Description;
    engine::Ref<engine::Object> Coin;
    engine::Ref<engine::Object> Gem;
    engine::Ref<engine::Object> Ticket;
    engine::Ref<engine::Object> Celebration;

    std::vector<WheelPrize> prizes = std::vector<WheelPrize>(10);
    std::vector<GiftModel> loadedGifts;

    void SpinWheel();
    void GoBack();
    void OnGiftsSynced(bool ok);
    void StartGiftRoll();
    void MarkGiftTaken();
    void ShowGiftStatus(const std::string& title, const std::string& description, const std::string& currency);
    void GrantGiftAt(int index);

    bool waiting_for_sync() const { return waiting_; }

protected:
    void start() override;
    void update() override;

private:
    void ShowExpired();
    bool waiting_ = false;
    bool timedOut_ = false;
    double waited_ = 0;
};

// Builds the scene's objects: the wheel, the spin and back buttons and the panels.
void build_daily_gift_scene();
