#pragma once
// The wallet bar: a row on the overlay canvas with the four balances (coins, gems, umoney,
// tickets), each an icon and an amount. The settings decide which items show, where the bar is
// anchored, its spacing, margins and scale. A second after it first runs it records where its
// items lie and how large the coin icon is, for the wallet's flying icons.

#include "core/overlay_hooks.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
class Text;
} // namespace engine

// On each wallet item: its icon and the label the bar scales.
class UserWalletDataHolder : public engine::Component {
public:
    engine::Ref<engine::Object> Image;
    engine::Ref<engine::Text> text;
};

class StatusController : public WalletStatus {
public:
    engine::Ref<engine::Object> StatusContainer; // the bar's own object
    engine::Ref<engine::Object> CoinsGroup;
    engine::Ref<engine::Text> CoinsAmount;
    engine::Ref<engine::Object> GemsGroup;
    engine::Ref<engine::Text> GemsAmount;
    engine::Ref<engine::Object> UmoneyGroup;
    engine::Ref<engine::Text> UmoneyAmount;
    engine::Ref<engine::Object> TicketGroup;
    engine::Ref<engine::Text> TicketAmount;

    void ShowStatus() override;
    // Anchors the bar to the point of the core's current alignment.
    void SetUiPosition();
    // The one-time capture of the item positions and the coin icon's size, not yet started.
    engine::Routine DelayedPosition();

protected:
    void start() override;

private:
    void applyItemScale(engine::Object& item);
};
