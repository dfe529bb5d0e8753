/*
 * Fills, scales and places the wallet bar from the settings in ZomiqCore, then reports its
 * geometry back there. start shows the balances, applies the layout settings, scales the items and
 * anchors the bar, and last starts the delayed capture, which therefore reads the scaled sizes.
 * ShowStatus can be called again later to refresh the amounts.
 */
#include "shell/status_controller.h"

#include <array>
#include <cmath>

#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/object.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"

namespace {

// The anchor point of each alignment, in the order of StatusAlignmentKind.
constexpr std::array<engine::Vec2, 9> kAnchors = {{
    {1, 1}, {0.5f, 1}, {0, 1}, {1, 0}, {0.5f, 0}, {0, 0}, {0.5f, 0.5f}, {1, 0.5f}, {0, 0.5f},
}};

// The balance is read just for an item that is shown, so a hidden item keeps its old text until
// the next refresh that shows it.
void show_item(const engine::Ref<engine::Object>& group, const engine::Ref<engine::Text>& amount, bool shown,
               int (*balance)())
{
    if (!group)
        return;
    group->set_active(shown);
    if (shown && amount)
        amount->set_text_utf8(std::to_string(balance()));
}

engine::Vec3 world_position(const engine::Ref<engine::Object>& o) { return o ? o->transform().position() : engine::Vec3{}; }

} // namespace

void StatusController::start()
{
    ShowStatus();
    ZomiqCore& core = ZomiqCore::get();
    core.walletItemsRow = StatusContainer;
    if (auto* group = get_component<engine::HorizontalLayoutGroup>()) {
        group->spacing = static_cast<float>(core.StatusPadding);
        group->padding = {static_cast<float>(core.StatusLeftPadding), static_cast<float>(core.StatusRightPadding),
                          static_cast<float>(core.StatusTopPadding), static_cast<float>(core.StatusBottomPadding)};
    }
    for (const auto& item : {CoinsGroup, GemsGroup, UmoneyGroup, TicketGroup})
        if (item)
            applyItemScale(*item);
    SetUiPosition();
    start_routine(DelayedPosition());
}

void StatusController::ShowStatus()
{
    const ZomiqCore& core = ZomiqCore::get();
    // Returns without hiding anything: the items keep whatever state they had.
    if (!core.isWalletShown)
        return;
    show_item(CoinsGroup, CoinsAmount, core.ShowCoins, &Zomiq::GetCoin);
    show_item(GemsGroup, GemsAmount, core.ShowGems, &Zomiq::GetGem);
    show_item(UmoneyGroup, UmoneyAmount, core.ShowUmoney, &Zomiq::GetUMoney);
    show_item(TicketGroup, TicketAmount, core.ShowTicket, &Zomiq::GetTicket);
}

void StatusController::applyItemScale(engine::Object& item)
{
    auto* holder = item.get_component<UserWalletDataHolder>();
    if (!holder)
        return;
    // Multiplies the current sizes, so it must run once per item; a scale of 1.5 applied twice
    // would give 2.25. The font size is truncated: 30 at scale 1.25 is 37.5 and becomes 37.
    const float s = ZomiqCore::get().StatusScale;
    if (holder->Image)
        holder->Image->transform().set_size_delta(holder->Image->transform().size() * s);
    if (holder->text) {
        holder->text->transform().set_size_delta(holder->text->transform().size() * s);
        holder->text->set_font_size(static_cast<int>(std::trunc(s * static_cast<float>(holder->text->font_size()))));
    }
}

void StatusController::SetUiPosition()
{
    const int alignment = static_cast<int>(ZomiqCore::get().StatusAlignment);
    if (alignment < 0 || alignment >= static_cast<int>(kAnchors.size()))
        return;
    const engine::Vec2 point = kAnchors[static_cast<std::size_t>(alignment)];
    engine::RectTransform& t = transform();
    t.set_anchors(point, point);
    // With pivot and anchor at the same point, the bar grows inwards: for {1, 1} its top right
    // corner is what gets pinned.
    t.set_pivot(point);
}

engine::Routine StatusController::DelayedPosition()
{
    co_await engine::WaitSeconds{1};
    ZomiqCore& core = ZomiqCore::get();
    if (auto* holder = CoinsGroup ? CoinsGroup->get_component<UserWalletDataHolder>() : nullptr)
        if (holder->Image)
            core.walletIconSize = holder->Image->transform().size();
    // A missing group records the zero vector, not an old position.
    core.coinWalletPosition = world_position(CoinsGroup);
    core.gemWalletPosition = world_position(GemsGroup);
    core.umoneyWalletPosition = world_position(UmoneyGroup);
    core.ticketWalletPosition = world_position(TicketGroup);
}
