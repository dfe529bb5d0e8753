/*
 * Keeps the chosen star count and acts on it when confirmed: both outcomes slide the pane out, but
 * only the one below 5 stars unlocks the book here.
 */
#include "book/give_star_pane.h"

#include "book/lock_button.h"
#include "book/main_menu_ui.h"
#include "book/rate_star.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "fx/anim.h"

void GiveStarPane::ClickStar(int index)
{
    if (setStar)
        setStar->set_interactable(true);
    // The index counts from 0: index 2 means 3 stars and lights buttons 0, 1 and 2.
    starCount = index + 1;
    for (int i = 0; i < static_cast<int>(StarsButtons.size()); ++i) {
        engine::Button* star = StarsButtons[static_cast<std::size_t>(i)].get();
        RateStar* rate = star ? star->get_component<RateStar>() : nullptr;
        if (rate && rate->starImage)
            rate->starImage->set_active(i <= index);
    }
}

void GiveStarPane::SetStarAndClose()
{
    auto* slide = get_component<Anim>();
    // Five stars hand over to the book's own click handling.
    if (starCount == 5) {
        if (targetBook)
            targetBook->OnPointerClick();
        if (slide)
            slide->GoOut();
        return;
    }
    if (slide)
        slide->GoOut();
    if (MainMenuUI* menu = MainMenuUI::instance.get())
        menu->ShowAlert(msgCode);
    if (targetBook)
        targetBook->UnlockThisBook();
}

void GiveStarPane::Hide()
{
    if (auto* slide = get_component<Anim>())
        slide->GoOut();
}
