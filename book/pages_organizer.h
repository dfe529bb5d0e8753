#pragma once
// PagesOrganizer is a simple keyboard page player. Each Down Arrow sends the current page's
// slides out and, as soon as one of them has faded out, brings the next page's slides in. Slide
// i of any page is shown by picture object i, which carries an Image and a SlideAnim. The last
// page stays: Down Arrow there does nothing. A page without slides has nothing to wait for and
// turns at once.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"

class SlideAnim;

struct OnSlide {
    engine::SpritePtr ThisPic;
    // Where the slide rests while its page is shown.
    engine::Vec2 TargetPos{};
    // Offset from TargetPos at which it appears when its page comes in.
    engine::Vec2 DelatBegin{};
    // Offset from TargetPos towards which it moves when its page leaves.
    engine::Vec2 DeltaOut{};
};

struct OnePage {
    // The page's narration; this player never plays it.
    engine::AudioClipPtr Snd;
    std::vector<OnSlide> Slides;
};

class PagesOrganizer : public engine::Component {
public:
    std::vector<OnePage> Pages;
    // The picture objects; there must be at least as many as the most slides on one page.
    std::vector<engine::Ref<engine::Object>> Images;

    int current_page() const { return currentPage; }

protected:
    void start() override;
    void update() override;

private:
    void ShowPageSlides();
    engine::Routine ChangePage(int target);
    // The SlideAnim of picture object i, or nullptr (logged) when there is none.
    SlideAnim* slide_of(std::size_t i);

    int currentPage = 0;
    int maxSlides = 0;
};
