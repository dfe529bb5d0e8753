#include "book/card_stack_ui.h"

#include "engine/core/object.h"
#include "engine/tween/property_tweens.h"

namespace {

constexpr float kMoveSeconds = 0.5f;
constexpr double kPressGap = 0.6;

} // namespace

void CardStackUI::start()
{
    corners = transform().local_corners();
    if (orientation == Orientation::LeftToRight) {
        edgeX = corners[3].x;
    } else {
        spacing = -spacing;
        edgeX = corners[0].x;
    }
    homeX.assign(cards.size(), 0);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i])
            continue;
        engine::RectTransform& t = cards[i]->transform();
        engine::Vec3 p = t.local_position();
        p.x -= spacing * static_cast<float>(i);
        t.set_local_position(p);
        homeX[i] = p.x;
    }
}

void CardStackUI::on_disable()
{
    // The wait that re-arms the stack stops with it; a hidden stack must not stay deaf.
    ready = true;
}

void CardStackUI::MoveCard()
{
    // An empty stack has no card 0 to move; before the first frame the cards have no homes yet.
    if (!ready || cards.empty() || homeX.size() != cards.size())
        return;
    ready = false;
    start_routine(MoveCardRoutine());
}

void CardStackUI::slide(int index, float x)
{
    if (auto& card = cards[static_cast<std::size_t>(index)])
        engine::tween_local_position_x(card->transform(), x, kMoveSeconds);
}

engine::Routine CardStackUI::MoveCardRoutine()
{
    int last = static_cast<int>(cards.size()) - 1;
    if (cardIndex > last)
        returning = true;
    if (cardIndex == 0)
        returning = false;
    if (returning) {
        --cardIndex;
        slide(cardIndex, homeX[static_cast<std::size_t>(cardIndex)]);
    } else {
        slide(cardIndex, edgeX - spacing * static_cast<float>(cardIndex));
        ++cardIndex;
    }
    co_await engine::WaitSeconds{kPressGap};
    ready = true;
}
