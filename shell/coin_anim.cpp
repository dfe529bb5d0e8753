/*
 * Sends a currency icon to the wallet bar and keeps that currency's count of icons in flight. The
 * four Set...Anim methods all lead to fly, which looks up the currency's row, raises the count,
 * picks the target and starts the tween. When the tween completes, onIconArrived finds the same
 * row again through kind and lowers the count, so kind must not change during a flight.
 */
#include "shell/coin_anim.h"

#include "core/wallet_keys.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/tween/property_tweens.h"

namespace {

// Ties a kind to its wallet flag and currency record. The flag is a pointer to member, so its
// value is read from ZomiqCore at the moment of use.
struct KindRow {
    bool ZomiqCore::*shown;
    const WalletCurrency* currency;
};

KindRow row_of(CoinAnimKind kind)
{
    switch (kind) {
    case CoinAnimKind::Gem:
        return {&ZomiqCore::ShowGems, &kGemCurrency};
    case CoinAnimKind::Umoney:
        return {&ZomiqCore::ShowUmoney, &kUMoneyCurrency};
    case CoinAnimKind::Ticket:
        return {&ZomiqCore::ShowTicket, &kTicketCurrency};
    case CoinAnimKind::Coin:
        break;
    }
    // Coin breaks out of the switch to here, and a value outside the enum would get the coin row
    // too.
    return {&ZomiqCore::ShowCoins, &kCoinCurrency};
}

} // namespace

void CoinAnim::start() { Zomiq::init(); }

void CoinAnim::update()
{
    // Set on each update, so a new wallet icon size reaches icons that are already flying.
    transform().set_size_delta(ZomiqCore::get().walletIconSize);
    transform().set_local_scale({1, 1, 1});
}

void CoinAnim::SetCoinAnim(engine::Vec2) { fly(CoinAnimKind::Coin); }
void CoinAnim::SetGemAnim(engine::Vec2) { fly(CoinAnimKind::Gem); }
void CoinAnim::SetUmoneyAnim(engine::Vec2) { fly(CoinAnimKind::Umoney); }
void CoinAnim::SetTicketAnim(engine::Vec2) { fly(CoinAnimKind::Ticket); }

void CoinAnim::CanotEat(engine::RectTransform&) {}

engine::Vec3 CoinAnim::offscreenTarget() const
{
    const int h = static_cast<int>(engine::Engine::current().screen_size().y);
    // Integer arithmetic puts the point a quarter of the height above the top: a height of 1080
    // gives 1080 + 270 = 1350.
    return {0, static_cast<float>(h + h / 4), 0};
}

void CoinAnim::fly(CoinAnimKind flying)
{
    kind = flying;
    ZomiqCore& core = ZomiqCore::get();
    const KindRow row = row_of(kind);
    ++(core.*row.currency->inFlight);
    const bool onScreen = core.*row.shown && core.mainCanvasCreated && core.isWalletShown;
    if (!onScreen) {
        target = offscreenTarget();
    } else {
        const engine::Vec3 captured = core.*row.currency->target;
        // Coins keep the captured depth; the other kinds fly at z 0.
        target = kind == CoinAnimKind::Coin ? captured : engine::Vec3{captured.x, captured.y, 0};
    }
    flight_ = engine::tween_position(transform(), target, kFlightSeconds)
                  .set_snapping(engine::Snapping::On)
                  .on_complete([this] { onIconArrived(); });
}

void CoinAnim::onIconArrived()
{
    ZomiqCore& core = ZomiqCore::get();
    object().set_parent(core.poolHost.get());
    object().set_active(false);
    int& inFlight = core.*row_of(kind).currency->inFlight;
    // The guard keeps the count from dropping below zero if it is already 0 when an icon lands.
    if (inFlight > 0)
        --inFlight;
}
