#pragma once
// FixUI sizes the cells of the grid its element sits in so that two cells share a reference
// rectangle: side by side on a landscape screen, one above the other on a portrait or square
// one. It re-reads the screen every frame, so a turn of the device takes effect at once.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

// The size of each of two cells sharing `shared`: side by side when the screen is wider than it
// is high, one above the other otherwise, each less `topPadding` high.
engine::Vec2 two_cells_sharing(engine::Vec2 shared, float topPadding);

class FixUI : public engine::Component {
public:
    // The object whose rectangle (its size delta) the two cells share.
    engine::Ref<engine::Object> parent;
    // Height taken off each cell; more than there is gives a negative height, applied as is.
    float topPadding = 0;

protected:
    void update() override;

private:
    bool warned_ = false;
};
