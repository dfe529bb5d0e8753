#include "book/ui_vertical_slider.h"

#include <string>

#include "engine/core/object.h"
#include "fx/fx_fixture.h"

using engine::Vec3;

namespace {

class UIVerticalSliderTest : public FxTest {
protected:
    // A 400-unit-wide carousel (edges at -200 and 200) with its centre marker 30 above its middle
    // and three 100-unit-wide slides; waiting slides sit at -225, parked ones at 225.
    UIVerticalSlider& make()
    {
        return place<UIVerticalSlider>([&](UIVerticalSlider&, engine::Object& o) {
            o.transform().set_size_delta({400, 300});
            engine::create_object("Center", &o).transform().set_local_position({0, 30, 0});
            engine::Object& container = engine::create_object("SlideContainer", &o);
            for (int i = 0; i < 3; ++i) {
                engine::Object& slide = engine::create_object("slide" + std::to_string(i), &container);
                slide.transform().set_size_delta({100, 200});
                slide.transform().set_local_position({0, 30, 0});
            }
        });
    }
    static engine::RectTransform& slide(UIVerticalSlider& s, std::size_t i)
    {
        return s.object().find_child("SlideContainer")->child(i)->transform();
    }
};

TEST_F(UIVerticalSliderTest, OneSlideInTheCentreOthersShrunkBesideIt)
{
    UIVerticalSlider& s = make();
    frames(1);
    EXPECT_TRUE(near(slide(s, 0).local_position(), {0, 30, 0}));
    EXPECT_EQ(slide(s, 0).local_scale(), Vec3::one());
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(near(slide(s, i).local_position(), {-225, 30, 0}));
        EXPECT_TRUE(near(slide(s, i).local_scale(), {0.2f, 0.2f, 0.2f}));
    }
}

TEST_F(UIVerticalSliderTest, NextAndPrevStopAtBothEnds)
{
    enum Op { Next, Prev };
    struct Step {
        Op op;
        int index;
        bool moves;
        float x[3]; // each slide's local x once the tweens are over
    };
    const Step steps[] = {
        {Prev, 0, false, {0, -225, -225}}, // on the first slide: nothing
        {Next, 1, true, {225, 0, -225}},
        {Next, 2, true, {225, 225, 0}},
        {Next, 2, false, {225, 225, 0}}, // on the last slide: nothing
        {Prev, 1, true, {225, 0, -225}},
        {Prev, 0, true, {0, -225, -225}},
        {Prev, 0, false, {0, -225, -225}},
    };
    UIVerticalSlider& s = make();
    frames(1, 0.1);
    for (const Step& st : steps) {
        SCOPED_TRACE(testing::Message() << (st.op == Next ? "next" : "prev") << " to " << st.index);
        if (st.op == Next)
            s.NextSlide();
        else
            s.PrevSlide();
        EXPECT_EQ(s.slide_index(), st.index);
        frames(9, 0.1); // the moves (0.8 s) are over, the scales (1.5 s) not yet
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(slide(s, i).local_position().x, st.x[i], 1e-3f) << "slide " << i;
            EXPECT_NEAR(slide(s, i).local_position().y, 30, 1e-3f) << "slide " << i;
        }
        float centre_scale = slide(s, static_cast<std::size_t>(st.index)).local_scale().x;
        EXPECT_GT(centre_scale, 0.8f);
        EXPECT_EQ(centre_scale < 0.9f, st.moves) << "a slide that came in is still growing";
        frames(7, 0.1);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(slide(s, i).local_scale().x, static_cast<int>(i) == st.index ? 1 : 0.2f, 1e-3f) << "slide " << i;
    }
}

TEST_F(UIVerticalSliderTest, WithoutItsMarkersItLogsAndChangesNothing)
{
    UIVerticalSlider& s = place<UIVerticalSlider>();
    frames(1);
    EXPECT_TRUE(logged_containing("Center"));
    s.NextSlide();
    s.PrevSlide();
    EXPECT_EQ(s.slide_index(), 0);
}

} // namespace
