/*
 * Runs the ad overlay: it draws one saved ad at random, waits briefly, and shows either the
 * picture already shared through ZomiqCore or the drawn ad's picture from the device's cache.
 * ShowLoadedAd then activates child 1, while update keeps child 0 in step with adShown. When
 * neither picture can be had, the routine ends and child 1 stays hidden.
 */
#include "extras/ad_canvas_controller.h"

#include <cmath>

#include "core/picture_cache.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/picture.h"
#include "engine/render/sprite.h"
#include "engine/services/files.h"
#include "engine/services/links.h"
#include "engine/ui/image.h"

namespace {

constexpr double kStepWait = 0.2;
// CloseAd finds the overlay by this name, so it must match the name the placed copy gets;
// otherwise the overlay stays up.
constexpr const char* kOverlayName = "AdCanvas(Clone)";

// The chosen ad's cached picture cut at the overlay's size within what the picture really
// holds; none when it is not cached or does not decode.
engine::SpritePtr cached_ad_picture(const Ad& ad, int width, int height)
{
    const auto& dataFolder = engine::Engine::current().config().data_dir;
    if (dataFolder.empty())
        return nullptr;
    auto file = CachedPicturePath(dataFolder, ad.id, width, height, "jpg");
    if (!file || !engine::file_exists(*file))
        return nullptr;
    auto bytes = engine::read_bytes_file(*file);
    if (!bytes)
        return nullptr;
    auto picture = engine::Picture::load_bytes(*bytes);
    if (!picture) {
        engine::log_warning("the cached ad picture does not decode: " + file->string());
        return nullptr;
    }
    return engine::Sprite::create(*picture, {0, 0, static_cast<float>(width), static_cast<float>(height)});
}

} // namespace

void AdCanvasController::start()
{
    adList = Zomiq::GetAds().Ads;
    // With no saved ads there is nothing to show, so the overlay removes itself before any routine
    // starts.
    if (adList.empty()) {
        engine::Engine::current().destroy(object());
        return;
    }
    LoadAndShowAd();
}

void AdCanvasController::update() { show_child(0, adShown); }

void AdCanvasController::LoadAndShowAd() { start_routine(LoadAndShowAdRoutine()); }

engine::Routine AdCanvasController::LoadAndShowAdRoutine()
{
    const int chosenIndex = engine::Engine::current().random().range(0, static_cast<int>(adList.size()));
    co_await engine::WaitRealSeconds{kStepWait};
    if (ZomiqCore::get().adSprite) {
        ShowLoadedAd();
        co_return;
    }
    engine::SpritePtr picture = cached_ad_picture(adList[static_cast<std::size_t>(chosenIndex)], Width, Height);
    if (!picture)
        co_return;
    // Sharing the picture lets an overlay opened later take the short path above, until CloseAd
    // clears it.
    ZomiqCore::get().adSprite = picture;
    co_await engine::WaitRealSeconds{kStepWait};
    ShowLoadedAd();
}

void AdCanvasController::ShowLoadedAd()
{
    Zomiq::countEvent("LoadAd", 1);
    if (AdImg)
        AdImg->set_sprite(ZomiqCore::get().adSprite);
    adShown = true;
    show_child(1, true);
}

void AdCanvasController::DownloadAd()
{
    Zomiq::countEvent("AdClick", 1);
    const AdsModel ads = Zomiq::GetAds();
    if (ads.Ads.empty())
        return;
    if (auto opened = engine::open_link(ads.Ads.front().download_url); !opened)
        engine::log_warning("the ad's link cannot be opened: " + opened.error().message);
}

void AdCanvasController::CloseAd()
{
    ZomiqCore::get().adSprite.reset();
    engine::Engine& e = engine::Engine::current();
    if (engine::Object* overlay = e.find_object(kOverlayName))
        e.destroy(*overlay);
}

void AdCanvasController::show_child(std::size_t index, bool on)
{
    // The state is compared first so that update, which calls this every frame, touches the child
    // only on a change; a missing child is skipped.
    if (engine::Object* child = object().child(index); child && child->active_self() != on)
        child->set_active(on);
}

void ShowAdAnim::start()
{
    fillImage = get_component<engine::Image>();
    if (fillImage)
        fillImage->set_fill_amount(0);
    revealing = true;
}

void ShowAdAnim::update()
{
    if (!revealing || !fillImage)
        return;
    // Only the fraction of a second counts: a 0.016 s frame adds 0.016 and a stall of 1.25 s adds
    // 0.25, so a long stall does not move the reveal by its whole length.
    const double step = std::fmod(engine::Engine::current().clock().unscaled_delta_time(), 1.0);
    const float amount = fillImage->fill_amount() + static_cast<float>(step);
    fillImage->set_fill_amount(amount);
    if (amount >= 1)
        revealing = false;
}
