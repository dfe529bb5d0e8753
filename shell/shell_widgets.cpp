/*
 * Runs the two widgets, one by an endless routine that flips a flag and the other by a single pass
 * over its tabs.
 */
#include "shell/shell_widgets.h"

#include "engine/core/object.h"
#include "engine/ui/button.h"

void CounterSwitcher::start() { start_routine(swap()); }

engine::Routine CounterSwitcher::swap()
{
    // One routine for the component's life; a wait of zero seconds still waits a frame.
    for (;;) {
        if (First)
            First->set_active(showFirst);
        if (Second)
            Second->set_active(!showFirst);
        showFirst = !showFirst;
        const engine::WaitSeconds wait{static_cast<double>(delay)};
        co_await wait;
    }
}

void ZQ_Score_switcher::setScoreType(int index)
{
    for (std::size_t j = 0; j < scoreTypes.size(); ++j) {
        // An index outside the list, such as -1 or 3 with three tabs, matches no row: every page
        // is hidden and every button stays clickable.
        const bool chosen = index >= 0 && static_cast<std::size_t>(index) == j;
        if (scoreTypes[j].button)
            scoreTypes[j].button->set_interactable(!chosen);
        if (scoreTypes[j].target)
            scoreTypes[j].target->set_active(chosen);
    }
}
