#pragma once
// CardStackUI fans a stack of cards and moves them aside one press at a time: card 0, 1, ... go
// to the stack's far edge, stacked `spacing` apart from it, then the last, ..., card 0 come back
// to their fanned places, and it starts over. A press within 0.6 s of the last move is ignored.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class CardStackUI : public engine::Component {
public:
    enum class Orientation { LeftToRight, RightToLeft };

    // Direction of the fan and of the moves.
    Orientation orientation = Orientation::LeftToRight;
    // The cards, index 0 first; children of the stack or not, placed in the stack's space.
    std::vector<engine::Ref<engine::Object>> cards;

    // Bound to a button: moves the next card out, or the last one moved back home.
    void MoveCard();

protected:
    void start() override;
    void on_disable() override;

private:
    engine::Routine MoveCardRoutine();
    // Tweens card `index`'s local x over the move's half second.
    void slide(int index, float x);

    std::array<engine::Vec3, 4> corners{};
    // Each card's fanned local x, one per card (any number of cards).
    std::vector<float> homeX;
    float spacing = 100;
    float edgeX = 0;
    int cardIndex = 0;
    bool returning = false;
    bool ready = true;
};
