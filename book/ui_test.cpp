/*
 * Derives the grid's cell size from the parent's size_delta and the chosen layout in every update.
 */
#include "book/ui_test.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/layout_group.h"
#include "fx/fix_ui.h"

void UITest::update()
{
    engine::Object* holder = object().parent();
    auto* grid = get_component<engine::GridLayoutGroup>();
    if (!holder || !grid) {
        if (!warned_)
            engine::log_warning("UITest on '" + name() + "' needs a parent and a grid on its own object");
        // Limits the warning to one per component, while the check goes on, so a grid added later
        // is still used.
        warned_ = true;
        return;
    }
    parentSize = holder->transform().size_delta();
    switch (thisLayout) {
    case LayoutKind::OneRow:
        // A parent of 400 by 300 with topPadding 20 gives cells of 400 by 280.
        grid->cell_size = {parentSize.x, parentSize.y - topPadding};
        break;
    case LayoutKind::TwoRow:
        grid->cell_size = two_cells_sharing(parentSize, topPadding);
        break;
    case LayoutKind::ThreeRow:
        break;
    }
}
