/*
 * Shows one page of slides at a time on a shared set of picture objects. start brings in the first
 * page, and a key press makes update launch ChangePage, which sends the slides out, waits for the
 * SlideAnim::IsAtOut flag, and only then moves currentPage on and calls ShowPageSlides.
 */
#include "book/pages_organizer.h"

#include <algorithm>
#include <string>

#include "book/slide_anim.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

void PagesOrganizer::start()
{
    maxSlides = 0;
    for (const OnePage& page : Pages)
        maxSlides = std::max(maxSlides, static_cast<int>(page.Slides.size()));
    engine::log_error("PagesOrganizer: " + std::to_string(maxSlides) + " slides on the fullest page");
    ShowPageSlides();
}

void PagesOrganizer::update()
{
    if (!engine::input().get_key_down(engine::Key::Down))
        return;
    // There is no page after the last; the book stays on it.
    if (currentPage + 1 >= static_cast<int>(Pages.size()))
        return;
    start_routine(ChangePage(currentPage + 1));
}

SlideAnim* PagesOrganizer::slide_of(std::size_t i)
{
    SlideAnim* slide = i < Images.size() && Images[i] ? Images[i]->get_component<SlideAnim>() : nullptr;
    if (!slide)
        engine::log_error("PagesOrganizer on '" + name() + "': no picture object with a SlideAnim for slide " +
                          std::to_string(i));
    return slide;
}

void PagesOrganizer::ShowPageSlides()
{
    // Also covers an empty Pages list, where the starting page 0 is already out of range.
    if (currentPage < 0 || currentPage >= static_cast<int>(Pages.size()))
        return;
    const OnePage& page = Pages[static_cast<std::size_t>(currentPage)];
    for (std::size_t i = 0; i < page.Slides.size(); ++i) {
        SlideAnim* slide = slide_of(i);
        // A missing picture object costs only its own slide; the rest of the page still comes in.
        if (!slide)
            continue;
        const OnSlide& s = page.Slides[i];
        if (auto* image = slide->get_component<engine::Image>())
            image->set_sprite(s.ThisPic);
        // The starting point is relative to the resting place: a TargetPos of (100, 0) with a
        // DelatBegin of (-500, 0) moves from (-400, 0) to (100, 0).
        slide->comeIn(s.TargetPos + s.DelatBegin, s.TargetPos);
    }
}

// The target is fixed at the key press, while currentPage goes on naming the leaving page until
// the wait is over. The caller must check that the target exists.
engine::Routine PagesOrganizer::ChangePage(int target)
{
    const OnePage& page = Pages[static_cast<std::size_t>(currentPage)];
    bool leaving = false;
    for (std::size_t i = 0; i < page.Slides.size(); ++i) {
        engine::log_debug("rr" + std::to_string(currentPage));
        if (SlideAnim* slide = slide_of(i)) {
            slide->getOut(page.Slides[i].TargetPos + page.Slides[i].DeltaOut);
            leaving = true;
        }
    }
    engine::log_debug("FFF");
    // With no slide leaving, nothing would ever say the page is out.
    if (leaving)
        while (!SlideAnim::IsAtOut)
            co_await engine::EndOfFrame{};
    currentPage = target;
    engine::log_debug("BBB");
    ShowPageSlides();
}
