#include "core/zomiq.h"

#include <utility>

#include "core/core_services.h"
#include "core/picture_cache.h"
#include "core/request_names.h"
#include "core/safe_var.h"
#include "core/server_link.h"
#include "core/zomiq_core.h"
#include "core/zomiq_pool_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/services/json_binding.h"

namespace {

constexpr std::string_view kNoAds = R"({"Ads":[]})";
constexpr const char* kAdCanvasTemplate = "ZomiqPrefabs/AdCanvas";
constexpr const char* kEventSystemName = "EventSystem";
constexpr int kAdPictureKind = 2;

// The host's screenshot component; null (logged with `what`) before start-up or without one.
ScreenShotComponent* screen_shot(std::string_view what)
{
    auto* shot = dynamic_cast<ScreenShotComponent*>(Zomiq::screenShot());
    if (!shot)
        engine::log_error("no screenshot component on the platform's host; " + std::string(what) + " does nothing");
    return shot;
}

} // namespace

// ---- Ads and pictures ----

AdsModel Zomiq::LoadAds(int count, SuccessCallback onDone, FailCallback onFail, bool flag)
{
    ZomiqCore& core = ZomiqCore::get();
    core.adsLoadedCallback = std::move(onDone);
    init();
    AdsModel cached = GetAds();
    const auto& fetch = ServerLink::get().FetchAds;
    if (fetch)
        fetch(core.GameId, count, [] { OnAdsLoaded(); }, std::move(onFail), flag);
    else
        engine::log_error("the server protocol is not installed; LoadAds is not sent");
    return cached;
}

AdsModel Zomiq::GetAds()
{
    if (!has_active_prefs())
        return {};
    auto ads = engine::parse_json<AdsModel>(SafeVar::GetString(RequestNames::SavedAdverstent, kNoAds));
    if (!ads) {
        engine::log_error("the cached ads do not read: " + ads.error().message);
        return {};
    }
    return std::move(*ads);
}

void Zomiq::OnAdsLoaded()
{
    ZomiqCore& core = ZomiqCore::get();
    core.adSprite.reset();
    CacheAdImage(core.adWidth, core.adHeigth, core.adsLoadedCallback);
}

void Zomiq::CacheAdImage(int width, int height, SuccessCallback onDone)
{
    const AdsModel ads = GetAds();
    if (ads.Ads.empty() || ZomiqCore::get().adSprite)
        return;
    LoadImgToMaterial(ads.Ads.front().id, kAdPictureKind, width, height, "jpg", {}, std::move(onDone));
}

void Zomiq::showAd()
{
    init();
    if (GetAds().Ads.empty())
        return;
    engine::Engine& e = engine::Engine::current();
    if (!e.load_template(kAdCanvasTemplate))
        return;
    // Looked up before the overlay exists, so its own dispatcher does not count.
    const bool sceneHasOne = e.find_object(kEventSystemName) != nullptr;
    engine::Object* overlay = e.instantiate(kAdCanvasTemplate);
    if (!overlay)
        return;
    if (engine::Object* own = overlay->find_child(kEventSystemName))
        own->set_active(!sceneHasOne);
}

void Zomiq::LoadImgToMaterial(const std::string& id, int kind, int width, int height, const std::string& extension,
                              engine::Ref<engine::Image> image, SuccessCallback onDone)
{
    engine::Component* host = ZomiqCore::get().routineHost.get();
    if (!host) {
        engine::log_error("the platform has not started; the picture " + id + " is not loaded");
        return;
    }
    CachedImageRequest request;
    request.id = id;
    request.kind = kind;
    request.extension = extension;
    request.width = width;
    request.height = height;
    request.image = std::move(image);
    request.onDone = std::move(onDone);
    host->start_routine(StartCachedImageLoad(std::move(request)));
}

// ---- Screenshots ----

void Zomiq::TakeScreenShot(ScreenShotCamera camera)
{
    init();
    if (auto* shot = screen_shot("TakeScreenShot"))
        shot->TakeScreenShot(std::move(camera));
}

void Zomiq::SaveAndShareScreenShot(const std::string& text)
{
    if (auto* shot = screen_shot("SaveAndShareScreenShot"))
        shot->ShareScreenShot(text);
}

engine::Vec2 Zomiq::GetScreenShotResolution()
{
    if (auto* shot = screen_shot("GetScreenShotResolution"))
        return shot->GetResolution();
    return {};
}

void Zomiq::SetScreenShotResolution(int width, int height)
{
    if (auto* shot = screen_shot("SetScreenShotResolution"))
        shot->SetResolution(width, height);
}

// ---- Logs ----

void Zomiq::OnScreenLog(const std::string& text)
{
    EnsureMainCanvas();
    ActivateMainCanvas();
    ZomiqCore& core = ZomiqCore::get();
    if (!core.DeveloperMode)
        return;
    core.logText += "\n" + text;
    core.isLogShown = true;
    core.isLogButtonShown = true;
    if (core.logButton)
        core.logButton->set_active(true);
    if (core.logPanel)
        core.logPanel->set_active(true);
}

// Kept nowhere of their own: they go to the engine's log, so a developer still sees them.
void Zomiq::Log(const std::string& text, bool) { engine::log_debug(text); }
void Zomiq::LogWarning(const std::string& text, bool) { engine::log_warning(text); }
void Zomiq::LogError(const std::string& text, bool) { engine::log_error(text); }
std::string Zomiq::ReadLogs() { return ""; }

// ---- Pools ----

std::optional<std::vector<engine::Object*>> Zomiq::GetFromPool(const std::string& poolName, int count)
{
    init();
    return ZomiqPoolManager::GetObject(poolName, count);
}

engine::Object* Zomiq::GetFromPool(const std::string& poolName)
{
    init();
    return ZomiqPoolManager::GetObject(poolName);
}

std::optional<std::vector<engine::Object*>> Zomiq::GetFromPool(int poolIndex, int count)
{
    init();
    return ZomiqPoolManager::GetObject(poolIndex, count);
}

engine::Object* Zomiq::GetFromPool(int poolIndex)
{
    init();
    return ZomiqPoolManager::GetObject(poolIndex);
}
