#pragma once
// The in-house ad overlay: one ad for another of the maker's games over whatever screen is
// current, revealed by a fill, with a control that opens the game's link and one that closes the
// overlay. The facade places it (Zomiq::showAd); it makes no request of its own: it shows the
// shared ad picture, or the chosen ad's picture from the device's cache. All its waits count real
// time, so it plays while the game is paused.

#include <vector>

#include "core/data_models.h"
#include "core/process_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
}

class AdCanvasController : public engine::Component {
public:
    int Width = 512;  // the size in the cached file's name and of the picture cut from it
    int Height = 512;
    engine::Ref<engine::Image> AdImg;
    std::vector<Ad> adList; // the saved list as it was when the overlay started
    // Set with the first ad shown in the process; nothing clears it.
    inline static ProcessWide<bool> adShown{false};

    void LoadAndShowAd();
    void ShowLoadedAd();
    // The ad control: counts "AdClick" and opens the first saved ad's link.
    void DownloadAd();
    // The close control: forgets the shared ad picture and removes the overlay.
    void CloseAd();

protected:
    void start() override;
    void update() override;

private:
    engine::Routine LoadAndShowAdRoutine();
    void show_child(std::size_t index, bool on);
};

// Reveals its own image by a fill over about a second of real time, once it first shows.
class ShowAdAnim : public engine::Component {
public:
    engine::Ref<engine::Image> fillImage;
    bool revealing = false;

protected:
    void start() override;
    void update() override;
};
