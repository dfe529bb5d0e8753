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

// Drops a LoadAds caller that will not be told of ads; false when it was no longer waiting.
bool forget_ads_caller(std::uint64_t call)
{
    auto& callers = PlatformState::get().adsCallers;
    return std::erase_if(callers, [call](const PlatformState::AdsCaller& c) { return c.call == call; }) > 0;
}

// The ads are in for call `call`: it and every caller before it still waiting are told, in call
// order. They are taken off the list first, so a callback may call LoadAds again.
void tell_ads_callers_up_to(std::uint64_t call)
{
    auto& callers = PlatformState::get().adsCallers;
    std::vector<PlatformState::AdsCaller> told;
    while (!callers.empty() && callers.front().call <= call) {
        told.push_back(std::move(callers.front()));
        callers.erase(callers.begin());
    }
    for (const PlatformState::AdsCaller& c : told)
        ZomiqCore::InvokeSuccessCallback(c.onDone);
}

} // namespace

// ---- Ads and pictures ----

AdsModel Zomiq::LoadAds(int count, SuccessCallback onDone, FailCallback onFail, bool flag)
{
    const std::uint64_t call = PlatformState::get().nextAdsCall++;
    PlatformState::get().adsCallers.push_back({call, std::move(onDone)});
    init();
    AdsModel cached = GetAds();
    const auto& fetch = ServerLink::get().FetchAds;
    if (!fetch) {
        engine::log_error("the server protocol is not installed; LoadAds is not sent");
        forget_ads_caller(call);
        return cached;
    }
    // Without a fail callback the transport runs the success one for an unreachable server.
    FailCallback failed;
    if (onFail)
        failed = [call, onFail = std::move(onFail)] {
            // A caller already told by an earlier answer hears nothing more.
            if (forget_ads_caller(call))
                ZomiqCore::InvokeFailCallback(onFail);
        };
    fetch(ZomiqCore::get().GameId, count, [call] { OnAdsLoaded(call); }, std::move(failed), flag);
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

void Zomiq::OnAdsLoaded(std::uint64_t call)
{
    ZomiqCore& core = ZomiqCore::get();
    core.adSprite.reset();
    if (GetAds().Ads.empty()) {
        // No ad to show: this caller is never told, and waits for nothing.
        forget_ads_caller(call);
        return;
    }
    CacheAdImage(core.adWidth, core.adHeigth, [call] { tell_ads_callers_up_to(call); });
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
