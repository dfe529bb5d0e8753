/*
 * Keeps the wallet's four balances, the daily gift check, the game's own stored values and its
 * scores. A balance is not stored as one number: it is the sum of a confirmed part and a local
 * delta, and the Add methods here write only the delta. Such a write, like that of a game value,
 * lists its key as pending in the same batch, and a change made during a sync is also noted apart.
 * A successful add ends in UpdateUserWallet(), which refreshes the bar only while it is shown.
 */
#include "core/zomiq.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/core_services.h"
#include "core/overlay_hooks.h"
#include "core/safe_var.h"
#include "core/score_lists.h"
#include "core/text_list.h"
#include "core/wallet_keys.h"
#include "core/zomiq_core.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/services/dates.h"
#include "engine/services/numbers.h"
#include "engine/services/prefs.h"

namespace {

constexpr std::string_view kLastDailyGift = "ZQLastTakenDailyGift";
// Stands in when no gift has been taken yet; it must parse as month/day/year and lie in the past,
// so that a new player finds the gift open.
constexpr std::string_view kNeverTaken = "01/01/2018";

// A whole-number part; missing, empty or unreadable counts as 0.
std::int64_t whole(std::string_view key)
{
    return engine::parse_int32(SafeVar::GetString(key, "0")).value_or(0);
}

// A decimal part cut toward zero; one outside 32 bits counts as 0.
std::int64_t decimal(std::string_view key)
{
    const double value = engine::parse_double(SafeVar::GetString(key, "0")).value_or(0);
    // A negated range test, so that NaN, which fails both comparisons, also gives 0 instead of
    // reaching the cast. "12.9" gives 12 and "-3.7" gives -3.
    if (!(value > std::numeric_limits<std::int32_t>::min() && value < std::numeric_limits<std::int32_t>::max()))
        return 0;
    return static_cast<std::int64_t>(value);
}

bool fits_int32(std::int64_t v)
{
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// Balances are 32-bit; a sum beyond the range is held at its edge rather than wrapped.
int clamped(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
}

std::int64_t confirmed_part(const WalletCurrency& c)
{
    return c.confirmedIsDecimal ? decimal(c.confirmedKey) : whole(c.confirmedKey);
}

// Both parts fit 32 bits and are summed in 64, so nothing overflows before the clamp: 2000000000
// confirmed plus a delta of 500000000 reads as 2147483647.
int balance_of(const WalletCurrency& c) { return clamped(confirmed_part(c) + whole(c.deltaKey)); }

// Spending is a negative amount. With 100 confirmed and a delta of -30, adding -80 would leave -10
// and is refused with nothing written; adding -70 leaves 0 and stores a delta of -100.
bool add_to(const WalletCurrency& c, int amount)
{
    const std::int64_t delta = whole(c.deltaKey);
    const std::int64_t newBalance = confirmed_part(c) + delta + amount;
    if (newBalance < 0)
        return false;
    // The delta is checked apart from the balance, as a negative confirmed part can hide its
    // overflow: -10 confirmed, a delta of 2147483640 and an amount of 10 give a balance that fits
    // but a delta of 2147483650 that does not.
    if (!fits_int32(newBalance) || !fits_int32(delta + amount)) {
        engine::log_warning("an amount of " + std::to_string(amount) + " would leave the wallet's range; not added");
        return false;
    }
    ZomiqCore& core = ZomiqCore::get();
    // The member pointer picks this currency's own counter, which gathers what is added while a
    // sync runs.
    if (core.isSyncing)
        core.*c.addedDuringSync = clamped(static_cast<std::int64_t>(core.*c.addedDuringSync) + amount);
    active_prefs().batch([&] {
        ZomiqCore::ListPendingSyncKey(c.deltaKey);
        SafeVar::SetString(c.deltaKey, std::to_string(delta + amount));
    });
    Zomiq::UpdateUserWallet();
    return true;
}

bool add_with_fly_in(const WalletCurrency& c, int amount, engine::Vec2 start)
{
    Zomiq::init();
    StartWalletFlyIn(c, amount, start);
    return add_to(c, amount);
}

GiftAmounts gift_of(const std::string GameInfoModel::*const (&fields)[4])
{
    // Returned as it is when there is no game info; a field that does not parse becomes 0 without
    // spoiling the other three.
    GiftAmounts gift;
    const auto info = Zomiq::GetGameInfo();
    if (!info)
        return gift;
    int* amounts[4] = {&gift.c0, &gift.c1, &gift.c2, &gift.c3};
    for (int i = 0; i < 4; ++i)
        *amounts[i] = engine::parse_int32((*info).*fields[i]).value_or(0);
    return gift;
}

// The key with its type letter, or none when the caller's key holds "/".
std::optional<std::string> stored_key(const std::string& key, char letter)
{
    if (key.find(kListSeparator) != std::string::npos)
        return std::nullopt;
    // The letter keeps one name apart by type: "level" is stored as "leveli" for a whole number
    // and as "levels" for text, so neither overwrites the other.
    return key + letter;
}

template <class Store>
bool StoreSyncedValue(const std::string& key, char letter, Store store)
{
    const auto k = stored_key(key, letter);
    if (!k) {
        engine::log_warning("a game value's key may not hold \"/\": " + key);
        return false;
    }
    ZomiqCore& core = ZomiqCore::get();
    if (core.isSyncing)
        PlatformState::get().valuesChangedDuringSync.insert(*k);
    // One transaction: the listing, the mark and the value land together, and nothing another
    // connection commits comes between their checks and their writes. Two captures, which the
    // batch's function holds without allocating.
    active_prefs().batch([&] {
        ZomiqCore::ListPendingSyncKey(*k);
        (void)PlatformState::get().pendingSyncKeys.mark_unsynced(*k);
        store(*k);
    });
    return true;
}

void refresh_wallet_bar()
{
    const auto& bar = ZomiqCore::get().walletBar;
    if (auto* status = bar ? bar->get_component<WalletStatus>() : nullptr)
        status->ShowStatus();
}

OverlayCanvas* canvas_component()
{
    const auto& canvas = ZomiqCore::get().mainCanvas;
    auto* component = canvas ? canvas->get_component<OverlayCanvas>() : nullptr;
    if (!component)
        engine::log_error("the overlay canvas is missing; the wallet bar cannot change");
    return component;
}

} // namespace

int Zomiq::GetCoin() { return balance_of(kCoinCurrency); }
int Zomiq::GetGem() { return balance_of(kGemCurrency); }
int Zomiq::GetUMoney() { return balance_of(kUMoneyCurrency); }
int Zomiq::GetTicket() { return balance_of(kTicketCurrency); }

bool Zomiq::AddCoin(int amount) { return add_to(kCoinCurrency, amount); }
bool Zomiq::AddGem(int amount) { return add_to(kGemCurrency, amount); }
bool Zomiq::AddUMoney(int amount) { return add_to(kUMoneyCurrency, amount); }
bool Zomiq::AddTicket(int amount) { return add_to(kTicketCurrency, amount); }

bool Zomiq::AddCoin(int amount, engine::Vec2 start) { return add_with_fly_in(kCoinCurrency, amount, start); }
bool Zomiq::AddGem(int amount, engine::Vec2 start) { return add_with_fly_in(kGemCurrency, amount, start); }
bool Zomiq::AddUMoney(int amount, engine::Vec2 start) { return add_with_fly_in(kUMoneyCurrency, amount, start); }
bool Zomiq::AddTicket(int amount, engine::Vec2 start) { return add_with_fly_in(kTicketCurrency, amount, start); }

void Zomiq::ShowUserWallet()
{
    EnsureMainCanvas();
    if (auto* canvas = canvas_component())
        canvas->ShowUserWallet(true);
    ActivateMainCanvas();
    refresh_wallet_bar();
}

void Zomiq::HideUserWallet()
{
    // Called before start-up, it makes the overlay first instead of acting on nothing.
    EnsureMainCanvas();
    if (auto* canvas = canvas_component())
        canvas->ShowUserWallet(false);
    // Comes after the bar is hidden, since the canvas stays active while isWalletShown is set.
    DeActivateMainCanvas();
}

void Zomiq::UpdateUserWallet()
{
    // Without this, a balance change with the bar hidden would make the canvas and switch it on.
    if (!ZomiqCore::get().isWalletShown)
        return;
    ActivateMainCanvas();
    refresh_wallet_bar();
}

GiftAmounts Zomiq::GetGift()
{
    static const std::string GameInfoModel::*const fields[4] = {
        &GameInfoModel::gift_c0, &GameInfoModel::gift_c1, &GameInfoModel::gift_c2, &GameInfoModel::gift_c3};
    return gift_of(fields);
}

GiftAmounts Zomiq::GetIntroducerGift()
{
    static const std::string GameInfoModel::*const fields[4] = {&GameInfoModel::int_gift_c0,
        &GameInfoModel::int_gift_c1, &GameInfoModel::int_gift_c2, &GameInfoModel::int_gift_c3};
    return gift_of(fields);
}

bool Zomiq::IsDailyGiftAvailable()
{
    const std::string stored = active_prefs().get_string(kLastDailyGift, kNeverTaken);
    const auto taken = engine::parse_month_day_year(stored);
    if (!taken) {
        // Only the daily gift screen writes this key; a text it did not write opens the gift.
        engine::log_warning("the last daily gift's date does not read: " + taken.error().message);
        return true;
    }
    // Today goes through the same text form as the stored date, so whole days are compared. A gift
    // taken today compares equal and stays closed, as does one dated ahead of today after the
    // clock was set back.
    const auto today = engine::parse_month_day_year(engine::format_month_day_year(engine::local_today()));
    return today && *taken < *today;
}

std::optional<std::vector<GiftModel>> Zomiq::GetLoadedGifts() { return ZomiqCore::get().loadedGifts; }

bool Zomiq::SetInt(const std::string& key, int value)
{
    return StoreSyncedValue(key, 'i', [&](const std::string& k) { SafeVar::SetInt(k, value); });
}

bool Zomiq::SetString(const std::string& key, const std::string& value)
{
    return StoreSyncedValue(key, 's', [&](const std::string& k) { SafeVar::SetString(k, value); });
}

bool Zomiq::SetFloat(const std::string& key, float value)
{
    return StoreSyncedValue(key, 'f', [&](const std::string& k) { SafeVar::SetFloat(k, value); });
}

// The getters add the same letter as their setters, so a value stored by SetFloat() is not found
// here and defaultValue comes back.
int Zomiq::GetInt(const std::string& key, int defaultValue) { return SafeVar::GetInt(key + 'i', defaultValue); }

std::string Zomiq::GetString(const std::string& key, const std::string& defaultValue)
{
    return SafeVar::GetString(key + 's', defaultValue);
}

float Zomiq::GetFloat(const std::string& key, float defaultValue) { return SafeVar::GetFloat(key + 'f', defaultValue); }

void Zomiq::SetScore(int score, const std::string& type)
{
    // The score goes into both lists under the league current at this call; only the last argument
    // differs, 0 for the unsent list and scoreCount for the shown one.
    const ZomiqCore& core = ZomiqCore::get();
    ScoreLists::Add(kUnsentScores, type, score, core.currentLeagueId, 0);
    ScoreLists::Add(kShownScores, type, score, core.currentLeagueId, core.scoreCount);
}

ScoresModel Zomiq::GetScores(int count) { return ScoreLists::BuildScoresModel(count, true); }

// Held in ZomiqCore's memory only; unlike the setters above, this neither writes to the
// preferences nor lists a pending key.
void Zomiq::SetLevel(const std::string& level) { ZomiqCore::get().currentLevel = level; }

std::string Zomiq::GetLevel() { return ZomiqCore::get().currentLevel; }
