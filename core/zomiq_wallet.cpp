#include "core/zomiq.h"

#include <limits>

#include "core/overlay_hooks.h"
#include "core/safe_var.h"
#include "core/zomiq_core.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/services/numbers.h"

namespace {

// A whole-number part; missing, empty or unreadable counts as 0.
std::int64_t whole(std::string_view key)
{
    return engine::parse_int32(SafeVar::GetString(key, "0")).value_or(0);
}

// A decimal part cut toward zero.
std::int64_t decimal(std::string_view key)
{
    const auto value = engine::parse_double(SafeVar::GetString(key, "0")).value_or(0);
    if (!(value > std::numeric_limits<std::int32_t>::min() && value < std::numeric_limits<std::int32_t>::max()))
        return 0;
    return static_cast<std::int64_t>(value);
}

// Balances are 32-bit; a sum beyond the range is held at its edge rather than wrapped.
int balance(std::int64_t confirmed, std::int64_t delta)
{
    const std::int64_t sum = confirmed + delta;
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<int>(sum);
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

int Zomiq::GetCoin() { return balance(whole("ZQCoin_inc"), whole("ZQCoin!")); }
int Zomiq::GetGem() { return balance(decimal("SAVEDZQDataGem"), whole("ZQGem_inc")); }
int Zomiq::GetUMoney() { return balance(decimal("SAVEDZQDataUMoney"), whole("ZQUMoney_inc")); }
int Zomiq::GetTicket() { return balance(whole("ZQTicket_inc"), whole("ZQTicket!")); }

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
    DeActivateMainCanvas();
}

void Zomiq::UpdateUserWallet()
{
    if (!ZomiqCore::get().isWalletShown)
        return;
    ActivateMainCanvas();
    refresh_wallet_bar();
}
