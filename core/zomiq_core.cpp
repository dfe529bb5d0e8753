/*
 * Holds the one lazily made state object of the platform and fills it in two stages. The first
 * get() builds it and reads cached ads, language texts and font names; copy_settings later
 * overwrites the fields that mirror the game's settings and can put the platform offline. The
 * remaining functions keep no state here: they run callbacks, compute digests, or pass on to the
 * preferences store and to PlatformState, which owns the pending sync keys.
 */
#include "core/zomiq_core.h"

#include <algorithm>

#include "core/core_services.h"
#include "core/from_zomiq.h"
#include "core/safe_var.h"
#include "core/server_root.h"
#include "core/text_list.h"
#include "engine/core/log.h"
#include "engine/core/utf.h"
#include "engine/services/crypto.h"
#include "engine/services/prefs.h"

namespace {

std::unique_ptr<ZomiqCore>& instance()
{
    // Constructed on the first call, so even code running during another file's static
    // initialisation finds a valid, empty pointer.
    static std::unique_ptr<ZomiqCore> core;
    return core;
}

constexpr std::string_view kAdsKey = "ZQSavedAdverstent";

} // namespace

ZomiqCore& ZomiqCore::get()
{
    auto& core = instance();
    if (!core) {
        // The pointer is set before the initialisation runs, so a nested get() from within it
        // would return this partly filled object instead of building another.
        core = std::make_unique<ZomiqCore>(Token{});
        try {
            core->run_static_initialisation();
        } catch (...) {
            // Without this, a half-initialised object would stay behind and the next get() would
            // return it; now that call tries again from the start.
            core.reset();
            throw;
        }
    }
    return *core;
}

// References obtained from get() dangle after this. PlatformState is a separate object and is not
// reset here.
void ZomiqCore::reset() { instance().reset(); }

void ZomiqCore::run_static_initialisation()
{
    // The cached advertisements, as the store holds them at this first touch.
    std::string ads_text = R"({"Ads":[]})";
    // Without a store the default text stays, which parses to an empty ad list.
    if (has_active_prefs())
        ads_text = SafeVar::GetString(kAdsKey, ads_text);
    if (auto ads = engine::parse_json<AdsModel>(ads_text))
        loadedAds = std::move(*ads);
    else
        engine::log_warning("Cached advertisements do not parse (" + ads.error().message + "); none are shown");

    // The index ties each pair of texts to its code: i = 0 loads "ZomiqLangs/lang_en" and
    // "ZomiqGameLangs/lang_en" into languageFiles[0].
    for (std::size_t i = 0; i < kLanguageCodes.size(); ++i) {
        languageFiles[i].platform = load_text_resource(std::string(kPlatformLanguagePrefix) + kLanguageCodes[i]);
        languageFiles[i].game = load_text_resource(std::string(kGameLanguagePrefix) + kLanguageCodes[i]);
    }

    const auto& settings = FromZomiq::get();
    // The folder prefix goes on in both cases: an empty setting gives "Fonts/iransans".
    arabicScriptFont = "Fonts/" + (settings.arabicFont.empty() ? std::string("iransans") : settings.arabicFont);
    // Here the fallback bears no prefix, as it names the engine's built-in font: empty gives
    // "Arial.ttf", while "Body" gives "Fonts/Body".
    latinFont = settings.englishFont.empty() ? std::string("Arial.ttf") : "Fonts/" + settings.englishFont;
}

// Fonts are not among the copies: they were picked at the first get(), so a font setting changed
// after that has no effect here.
void ZomiqCore::copy_settings(const FromZomiq& s)
{
    IAPPacks = s.IAPPacks;
    GameId = s.GameId;
    URL = s.URL;
    // Checks the copy, so a refusal leaves the game's own setting untouched. An accepted root does
    // not change offlineFlag.
    if (!IsAcceptedServerRoot(URL)) {
        // A root with user information may hold a password, so that one is not repeated.
        const std::string shown = URL.find('@') == std::string::npos ? "\"" + URL + "\"" : "a root with user information";
        engine::log_error("server root refused: " + shown
            + " is neither https nor a loopback address; the platform stays offline");
        // Cleared only after the message is built, since that quotes URL.
        URL.clear();
        offlineFlag = true;
    }
    ForceLogin = s.ForceLogin;
    ShowLogo = s.ShowLogo;
    Version = s.Version;
    ReferToZomiq = s.ReferToZomiq;
    adWidth = s.adWidth;
    adHeigth = s.adHeigth;
    DeveloperMode = s.DeveloperMode;
    SaveLogs = s.SaveLogs;
    LoginNextScene = s.LoginNextScene;
    LeaguePreviouseScene = s.LeaguePreviouseScene;
    ProfilePreviouseScene = s.ProfilePreviouseScene;
    FriendsPreviouseScene = s.FriendsPreviouseScene;
    MessagesPreviouseScene = s.MessagesPreviouseScene;
    LeaderBoardNextScene = s.LeaderBoardNextScene;
    LeaderBoardPreviouseScene = s.LeaderBoardPreviouseScene;
    SendMessagePreviouseScene = s.SendMessagePreviouseScene;
    DashBoardPreviouseScene = s.DashBoardPreviouseScene;
    SocialMediaPreviouseScene = s.SocialMediaPreviouseScene;
    ShopPreviouseScene = s.ShopPreviouseScene;
    MoreGamesPreviouseScene = s.MoreGamesPreviouseScene;
    CoinSpeed = s.CoinSpeed;
    GemSpeed = s.GemSpeed;
    UmoneySpeed = s.UmoneySpeed;
    TicketSpeed = s.TicketSpeed;
    MaxShownCoins = s.MaxShownCoins;
    MaxShownGems = s.MaxShownGems;
    MaxShownUmoney = s.MaxShownUmoney;
    startSceneTranslateDuration = s.startSceneTranslateDuration;
    finishSceneTranslateDuration = s.finishSceneTranslateDuration;
    FlipSceneLoaderImage = s.FlipSceneLoaderImage;
    SceneLoaderBackGroundColor = s.SceneLoaderBackGroundColor;
    StatusAlignment = s.StatusAlignment;
    StatusPadding = s.StatusPadding;
    StatusLeftPadding = s.StatusLeftPadding;
    StatusTopPadding = s.StatusTopPadding;
    StatusBottomPadding = s.StatusBottomPadding;
    StatusRightPadding = s.StatusRightPadding;
    StatusScale = s.StatusScale;
    ShowCoins = s.ShowCoins;
    ShowGems = s.ShowGems;
    ShowUmoney = s.ShowUmoney;
    ShowTicket = s.ShowTicket;
    isWalletShown = s.ShowUserWallet;
    social_Urls = s.social_Urls;
    rate_Urls = s.rate_Urls;
    socialFollowRewardCoin = s.socialFollowRewardCoin;
    socialFollowRewardGem = s.socialFollowRewardGem;
    gameRateRewardGem = s.gameRateRewardGem;
    gameRateRewardCoin = s.gameRateRewardCoin;
    moreGameIconHeight = s.moreGameIconHeight;
    moreGameIconWidth = s.moreGameIconWidth;
}

// LoadAds queues its callback without checking it, so telling those callers relies on this test
// for an empty one.
void ZomiqCore::InvokeSuccessCallback(const SuccessCallback& callback)
{
    if (callback)
        callback();
}

void ZomiqCore::InvokeFailCallback(const FailCallback& callback)
{
    if (callback)
        callback();
}

void ZomiqCore::InvokeSyncCallback(const SyncCallback& callback, bool ok)
{
    if (callback)
        callback(ok);
}

void ZomiqCore::InvokeTextCallback(const TextCallback& callback, const std::string& text)
{
    if (callback)
        callback(text);
}

void ZomiqCore::InvokeDialogCallback(const DialogButtonCallback& callback)
{
    if (callback)
        callback();
}

std::string ZomiqCore::Md5HexBytes(std::string_view text)
{
    // The server hashes the text's 16-bit units: a character beyond 16 bits (an emoji) is two
    // units and so two "?"; a broken UTF-8 byte reads as one U+FFFD.
    const std::u16string units = engine::to_utf16(text);
    std::string ascii;
    ascii.reserve(units.size());
    for (char16_t unit : units)
        ascii.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    return ascii;
}

std::string ZomiqCore::Md5Hex(std::string_view text) { return engine::md5_hex(Md5HexBytes(text)); }

// Shares its digest with request signing, so a change to Md5HexBytes alters the password hashes
// sent at login too.
std::string ZomiqCore::HashPassword(std::string_view password) { return Md5Hex(password); }

std::vector<std::string> ZomiqCore::GetPendingSyncKeys() { return PlatformState::get().pendingSyncKeys.keys(); }

void ZomiqCore::DeleteAllPrefs()
{
    active_prefs().delete_all();
    // Called after the store is emptied, because the pending key list lives in that store as well
    // and its holder must learn of the erasure.
    PlatformState::get().pendingSyncKeys.erased();
}

void ZomiqCore::ListPendingSyncKey(std::string_view key) { (void)PlatformState::get().pendingSyncKeys.add(key); }
