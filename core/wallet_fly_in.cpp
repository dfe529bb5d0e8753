#include <algorithm>

#include "core/upward.h"
#include "core/wallet_keys.h"
#include "core/zomiq_pool_manager.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace {

constexpr float kIconDelaySeconds = 0.1f;
// Fraction of the arc flown per second: the flight lasts two seconds.
constexpr float kFlightSpeed = 0.5f;

void land(int ZomiqCore::*inFlight)
{
    int& count = ZomiqCore::get().*inFlight;
    if (count > 0)
        --count;
}

// An icon counts as in flight from its launch until the flight puts it away (the flight
// deactivates it on arrival), so each arrival frees its own currency's place.
engine::Routine CurrencyFlyRoutine(engine::Ref<engine::Object> icon, engine::Vec3 start, int index,
    const WalletCurrency* c)
{
    co_await engine::WaitRealSeconds{static_cast<float>(index) * kIconDelaySeconds};
    if (!icon) {
        land(c->inFlight);
        co_return;
    }
    icon->set_active(true);
    if (!FlyIconUpward(*icon, start, ZomiqCore::get().*c->target, kFlightSpeed)) {
        icon->set_active(false);
        land(c->inFlight);
        co_return;
    }
    while (icon && icon->active_self())
        co_await engine::NextFrame{};
    land(c->inFlight);
}

} // namespace

void StartWalletFlyIn(const WalletCurrency& c, int amount, engine::Vec2 start)
{
    ZomiqCore& core = ZomiqCore::get();
    if (core.*c.inFlight >= core.*c.maxShown)
        return;
    const int n = std::min(core.*c.maxShown, amount);
    engine::Component* host = core.routineHost.get();
    if (n < 1 || !host)
        return;
    const int h = static_cast<int>(engine::Engine::current().screen_size().y);
    const engine::Vec3 from{start.x, start.y, 0};
    for (int i = 0; i < n; ++i) {
        engine::Object* icon = ZomiqPoolManager::GetObject(std::string(c.pool));
        if (!icon)
            return;
        icon->set_active(false);
        icon->set_parent(core.mainCanvas.get(), engine::Reparent::KeepWorld);
        icon->transform().set_position(from);
        icon->transform().set_size_delta({static_cast<float>(h / 20), static_cast<float>(h / 20)});
        ++(core.*c.inFlight);
        host->start_routine(CurrencyFlyRoutine(engine::Ref<engine::Object>(icon), from, i, &c));
    }
}
