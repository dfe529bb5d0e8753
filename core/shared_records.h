#pragma once
// Small records that several parts of the platform pass around: a form field, a queued message
// dialog, gift amounts, a wheel prize, the wallet-bar alignment, a pack's currency and a score
// tab. They carry no behaviour; each is made empty and filled field by field by its users.

#include <functional>
#include <string>

#include "core/engine_refs.h"

// Where the wallet bar sits on the screen.
enum class StatusAlignmentKind {
    TopRight = 0,
    TopMiddle = 1,
    TopLeft = 2,
    BottomRight = 3,
    BottomMiddle = 4,
    BottomLeft = 5,
    MiddleCenter = 6,
    MiddleRight = 7,
    MiddleLeft = 8,
};

// The currency an in-app pack adds. Umoney and tickets are never sold as packs.
enum class CurrencyKind {
    Coin = 0,
    Gem = 1,
};

// Lets the JSON reader refuse a pack currency that names no member.
constexpr bool json_enum_valid(CurrencyKind k) { return k == CurrencyKind::Coin || k == CurrencyKind::Gem; }

// One field of a signed form request; the request sends them in the order given.
struct FormField {
    std::string key;
    std::string value;
};

struct QueuedDialogBase {
    // A dialog button's action; may be empty.
    using DialogButtonCallback = std::function<void()>;
};
using DialogButtonCallback = QueuedDialogBase::DialogButtonCallback;

// A message dialog waiting in the overlay's queue. An empty label hides its button; an empty
// icon hides the icon's frame.
struct QueuedDialog : QueuedDialogBase {
    std::string message;
    std::string noLabel;
    std::string yesLabel;
    std::string cancelLabel;
    std::shared_ptr<engine::Sprite> icon; // a shared picture, like every picture the platform holds
    DialogButtonCallback onYes;
    DialogButtonCallback onNo;
    DialogButtonCallback onCancel;
};

// Amounts of a gift in coins, gems, umoney and tickets.
struct GiftAmounts {
    int c0 = 0;
    int c1 = 0;
    int c2 = 0;
    int c3 = 0;
};

// One prize slot of the daily gift wheel; `type` is the gift's currency code ("c0" coins,
// "c1" gems, "c2" tickets).
struct WheelPrize {
    int amount = 0;
    std::string type;
};

// One tab of the score-tab switcher: its button and the object it shows.
struct ScoreType {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Object> target;
};
