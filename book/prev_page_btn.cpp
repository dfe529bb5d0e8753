/*
 * Turns each new touch into a page request on the shared GameManager, and does nothing while there
 * is none.
 */
#include "book/prev_page_btn.h"

#include "book/game_manager.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace {

bool on_a_button(engine::Vec2 position)
{
    engine::Graphic* hit = engine::Engine::current().module<engine::EventSystem>().raycast(position);
    // The topmost hit may be a picture or label inside a button, so the search climbs through the
    // parents.
    return hit && hit->object().get_component_in_parent<engine::Button>() != nullptr;
}

} // namespace

void PrevPageBtn::update()
{
    GameManager* player = GameManager::manager.get();
    if (!player)
        return;
    engine::Engine& e = engine::Engine::current();
    // Halved as an integer: a screen 1081 wide gives 540, so a touch at 539.5 goes back and one at
    // 540 goes forward.
    const int half = static_cast<int>(e.screen_size().x) / 2;
    for (const engine::Touch& touch : e.input().touches()) {
        if (touch.phase != engine::TouchPhase::Began || on_a_button(touch.position))
            continue;
        if (touch.position.x < static_cast<float>(half))
            player->PrevPage();
        else
            player->GoNextPage();
    }
}
