#include "book/rate_star.h"

#include "book/give_star_pane.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"

// Found before the first frame, so a star pressed on the pane's first frame already shows.
void RateStar::awake() { starImage = object().find_child("Image"); }

void RateStar::OnStarCLick()
{
    if (!panel)
        return;
    auto* own = get_component<engine::Button>();
    for (std::size_t i = 0; i < panel->StarsButtons.size(); ++i)
        if (panel->StarsButtons[i].get() == own) {
            panel->ClickStar(static_cast<int>(i));
            return;
        }
}
