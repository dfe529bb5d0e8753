/*
 * Reads the reference rectangle's size delta each frame and writes half of it, less padding, as
 * the cell size of the grid on the parent object.
 */
#include "fx/fix_ui.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/layout_group.h"

engine::Vec2 two_cells_sharing(engine::Vec2 shared, float topPadding)
{
    engine::Vec2 screen = engine::Engine::current().screen_size();
    if (screen.x > screen.y)
        return {shared.x * 0.5f, shared.y - topPadding};
    // A 400 x 600 rectangle with topPadding 20 gives 400 x 280 here, 200 x 580 on a landscape
    // screen.
    return {shared.x, shared.y * 0.5f - topPadding};
}

void FixUI::update()
{
    engine::Object* holder = object().parent();
    auto* grid = holder ? holder->get_component<engine::GridLayoutGroup>() : nullptr;
    if (!parent || !grid) {
        if (!warned_)
            engine::log_warning("FixUI on '" + name() + "' needs a reference rectangle and a grid around it");
        warned_ = true;
        return;
    }
    grid->cell_size = two_cells_sharing(parent->transform().size_delta(), topPadding);
}
