#pragma once
// UITest sizes the cells of the grid on its own object to fill the grid's parent: one row of
// full cells, or two cells (side by side on a landscape screen, one above the other otherwise),
// re-read every frame so that a turn of the device takes effect at once.

#include "engine/core/component.h"
#include "engine/core/math.h"

class UITest : public engine::Component {
public:
    enum class LayoutKind { OneRow, TwoRow, ThreeRow };

    // Height taken off each cell.
    float topPadding = 0;
    // ThreeRow leaves the cell size as it is.
    LayoutKind thisLayout = LayoutKind::OneRow;

protected:
    void update() override;

private:
    engine::Vec2 parentSize{};
    bool warned_ = false;
};
