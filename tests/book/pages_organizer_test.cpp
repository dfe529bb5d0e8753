#include "book/pages_organizer.h"

#include <string>

#include "book/slide_anim.h"
#include "core/platform_reset.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/render/picture.h"
#include "engine/ui/image.h"
#include "fx/fx_fixture.h"

using engine::Vec2;

namespace {

class PagesOrganizerTest : public FxTest {
protected:
    void SetUp() override
    {
        FxTest::SetUp();
        ResetPlatformState(); // SlideAnim::IsAtOut is shared by every player, also across tests
    }
    // Pages of the given slide counts; slide i of page p rests at (100 p, 50 i), comes in from
    // 40 to its left and leaves 80 upwards. Picture object 4 fades out slowly.
    PagesOrganizer& make(std::vector<int> counts, int pictures = 5)
    {
        return place<PagesOrganizer>([&](PagesOrganizer& org, engine::Object& o) {
            for (std::size_t p = 0; p < counts.size(); ++p) {
                OnePage page;
                for (int i = 0; i < counts[p]; ++i) {
                    OnSlide s;
                    s.ThisPic = engine::Sprite::create(engine::Picture::create(8, 8));
                    s.TargetPos = {100.0f * static_cast<float>(p), 50.0f * static_cast<float>(i)};
                    s.DelatBegin = {-40, 0};
                    s.DeltaOut = {0, 80};
                    page.Slides.push_back(s);
                }
                org.Pages.push_back(page);
            }
            for (int i = 0; i < pictures; ++i) {
                engine::Object& pic = engine::create_object("slide" + std::to_string(i), &o);
                pic.add_component<engine::Image>();
                SlideAnim& anim = pic.add_component<SlideAnim>();
                if (i == 4)
                    anim.fadeOutSp = 0.3f;
                pic.set_active(false);
                org.Images.emplace_back(&pic);
            }
        });
    }
    // One letter per picture object: 'i' coming in, 'o' leaving, '-' switched off.
    static std::string states(const PagesOrganizer& org)
    {
        std::string out;
        for (const auto& pic : org.Images) {
            const SlideAnim* s = pic->get_component<SlideAnim>();
            out += !pic->active_self() ? '-' : s->coming_in() ? 'i' : 'o';
        }
        return out;
    }
};

TEST_F(PagesOrganizerTest, DownArrowTurnsThePageOnceASlideHasFadedOut)
{
    PagesOrganizer& org = make({2, 5, 3, 1});
    struct Step {
        bool press;
        int frames; // of 0.1 s
        int page;
        const char* states;
    };
    const Step steps[] = {
        {false, 1, 0, "ii---"},  // the first frame shows page 0
        {false, 5, 0, "ii---"},
        {true, 1, 0, "oo---"},   // turned while still coming in, at alpha 0.3
        {false, 2, 0, "oo---"},
        {false, 1, 1, "iiiii"},  // 0.3 - 4 x 0.09 is below 0: page 1 comes in
        {false, 25, 1, "iiiii"}, // fully in
        {true, 11, 1, "ooooo"},  // a full fade-out takes 1.11 s
        {false, 1, 2, "iii-o"},  // page 2 reuses three objects; object 3 is off, 4 still fading
        {false, 25, 2, "iii--"}, // object 4 finishes late and says so
        {true, 1, 3, "ioo--"},   // so this press turns at once: no wait for page 2 to leave
        {false, 15, 3, "i----"},
        {true, 5, 3, "i----"},   // the last page stays
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step to page " << s.page << " " << s.states);
        if (s.press)
            eng().input().press_key(engine::Key::Down);
        frames(s.frames, 0.1);
        EXPECT_EQ(org.current_page(), s.page);
        EXPECT_EQ(states(org), s.states);
    }
    EXPECT_TRUE(logged_containing("5 slides"));
}

TEST_F(PagesOrganizerTest, SlidesComeInFromTheirOffsetAndLeaveTowardsTheirExit)
{
    PagesOrganizer& org = make({2, 1});
    frames(1, 0.1);
    engine::RectTransform& second = org.Images[1]->transform();
    SlideAnim& anim = *org.Images[1]->get_component<SlideAnim>();
    EXPECT_EQ(org.Images[1]->get_component<engine::Image>()->sprite(), org.Pages[0].Slides[1].ThisPic);
    EXPECT_EQ(anim.target(), (engine::Vec3{0, 50, 0}));
    EXPECT_GT(second.local_position().x, -40.0f);
    EXPECT_LT(second.local_position().x, 0.0f);
    eng().input().press_key(engine::Key::Down);
    frames(1, 0.1);
    EXPECT_EQ(anim.target(), (engine::Vec3{0, 130, 0}));
}

TEST_F(PagesOrganizerTest, APageWithoutSlidesTurnsAtOnceAndTooFewPicturesAreLogged)
{
    PagesOrganizer& org = make({0, 3}, /*pictures=*/2);
    frames(1, 0.1);
    EXPECT_EQ(states(org), "--");
    eng().input().press_key(engine::Key::Down);
    frames(1, 0.1);
    EXPECT_EQ(org.current_page(), 1);
    EXPECT_EQ(states(org), "ii");
    EXPECT_TRUE(logged_containing("slide 2"));
}

} // namespace
