#pragma once
// The wallet's four currencies as data: where each keeps its confirmed part and its local
// delta, its during-sync and in-flight counters, its fly-in limit, target and icon pool. The
// wallet operations and the sync's answer both read this one table.

#include <array>
#include <string_view>

#include "core/zomiq_core.h"
#include "engine/core/math.h"

struct WalletCurrency {
    std::string_view confirmedKey;
    bool confirmedIsDecimal = false; // gems and umoney come as decimal numbers cut toward zero
    std::string_view deltaKey;
    int ZomiqCore::*addedDuringSync = nullptr;
    int ZomiqCore::*inFlight = nullptr;
    int ZomiqCore::*maxShown = nullptr;
    engine::Vec3 ZomiqCore::*target = nullptr;
    std::string_view pool;
};

inline constexpr WalletCurrency kCoinCurrency{"ZQCoin_inc", false, "ZQCoin!", &ZomiqCore::coinsAddedDuringSync,
    &ZomiqCore::coinsInFlight, &ZomiqCore::MaxShownCoins, &ZomiqCore::coinWalletPosition, "coin"};
inline constexpr WalletCurrency kGemCurrency{"SAVEDZQDataGem", true, "ZQGem_inc", &ZomiqCore::gemsAddedDuringSync,
    &ZomiqCore::gemsInFlight, &ZomiqCore::MaxShownGems, &ZomiqCore::gemWalletPosition, "gem"};
inline constexpr WalletCurrency kUMoneyCurrency{"SAVEDZQDataUMoney", true, "ZQUMoney_inc",
    &ZomiqCore::umoneyAddedDuringSync, &ZomiqCore::umoneyInFlight, &ZomiqCore::MaxShownUmoney,
    &ZomiqCore::umoneyWalletPosition, "umoney"};
inline constexpr WalletCurrency kTicketCurrency{"ZQTicket_inc", false, "ZQTicket!", &ZomiqCore::ticketsAddedDuringSync,
    &ZomiqCore::ticketsInFlight, &ZomiqCore::MaxShownTickets, &ZomiqCore::ticketWalletPosition, "ticket"};

inline constexpr std::array<const WalletCurrency*, 4> kWalletCurrencies = {
    &kCoinCurrency, &kGemCurrency, &kUMoneyCurrency, &kTicketCurrency};

// Flies up to the currency's most-shown count of pooled icons from `start` (screen pixels) to
// its place on the wallet bar, 0.1 s apart on the real clock. Nothing flies for an amount below
// 1, while the currency's in-flight count is at its limit, or when its pool hands out nothing.
void StartWalletFlyIn(const WalletCurrency& currency, int amount, engine::Vec2 start);
