#pragma once
// CoinAnim: the component of a currency icon that flies into the wallet bar. A start operation
// counts the icon as in flight, sends it in 1.5 s to the point the wallet bar captured for its
// currency (or above the screen while that item is not shown) and, on arrival, puts it back
// under the pools' object, inactive, and counts it down again. Every frame it keeps the icon at
// the wallet bar's icon size. All four currencies fly and count down alike.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"

enum class CoinAnimKind { Coin = 0, Gem = 1, Umoney = 2, Ticket = 3 };

class CoinAnim : public engine::Component {
public:
    // `from` plays no part: the caller places and activates the icon first.
    void SetCoinAnim(engine::Vec2 from);
    void SetGemAnim(engine::Vec2 from);
    void SetUmoneyAnim(engine::Vec2 from);
    void SetTicketAnim(engine::Vec2 from);
    void CanotEat(engine::RectTransform& target);

    CoinAnimKind kind = CoinAnimKind::Coin;
    engine::Vec3 target{};

    // Seconds one flight lasts.
    static constexpr float kFlightSeconds = 1.5f;

protected:
    void start() override;
    void update() override;

private:
    void fly(CoinAnimKind flying);
    void onIconArrived();
    // Where icons go while their item is not on screen: above the top edge.
    engine::Vec3 offscreenTarget() const;

    engine::TweenHandle flight_;
};
