/*
 * Checks two components that adapt the interface to the screen: one sets the cell size of a grid
 * from a reference rectangle, the other scales a font by the aspect ratio. Each test sets the
 * screen size, runs a frame so that the component reacts, and reads the result from the grid or
 * text.
 */
#include "engine/core/object.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "fx/fix_ui.h"
#include "fx/theme_scaler_script.h"
#include "fx_fixture.h"

using engine::Vec2;

namespace {

using LayoutAdaptersTest = FxTest;

TEST_F(LayoutAdaptersTest, GridCellsShareTheReferenceRectangleByOrientation)
{
    engine::Object& reference = engine::create_object("reference");
    reference.transform().set_size_delta({400, 300});
    engine::Object& grid_object = engine::create_object("grid");
    auto& grid = grid_object.add_component<engine::GridLayoutGroup>();
    FixUI& fix = place<FixUI>(
        [&](FixUI& f, engine::Object&) {
            f.parent = &reference;
            f.topPadding = 20;
        },
        &grid_object);

    struct Case {
        Vec2 screen;
        float padding;
        Vec2 cell;
    };
    // In landscape the width of 400 is halved and the padding comes off the height: 300 - 20 =
    // 280. Otherwise the height is halved first: 150 - 20 = 130, and with a padding of 200 it
    // becomes -50, without a clamp at zero.
    const Case cases[] = {
        {{960, 540}, 20, {200, 280}},  // landscape: side by side
        {{540, 960}, 20, {400, 130}},  // portrait: one above the other
        {{700, 700}, 20, {400, 130}},  // square counts as portrait
        {{540, 960}, 200, {400, -50}}, // more padding than height: applied as it is
    };
    for (const Case& c : cases) {
        eng().set_screen_size(c.screen); // a turn of the device shows on the next frame
        fix.topPadding = c.padding;
        frames(1);
        EXPECT_EQ(grid.cell_size, c.cell) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(LayoutAdaptersTest, FixUIWithoutAGridWarnsOnceAndChangesNothing)
{
    engine::Object& reference = engine::create_object("reference");
    place<FixUI>([&](FixUI& f, engine::Object&) { f.parent = &reference; });
    frames(3);
    // Three frames have passed, so a warning repeated on each frame would show here as three
    // entries.
    EXPECT_EQ(logged_.size(), 1u);
    EXPECT_TRUE(logged_containing("FixUI"));
}

TEST_F(LayoutAdaptersTest, FontSizeFollowsTheAspectRatio)
{
    struct Case {
        Vec2 screen;
        bool is_text;
        int size;
    };
    // The ratio is width over height with a lower limit of 0.9: 540 / 960 is 0.5625 and is raised
    // to it, while 900 / 1000 just meets it. With isText off the font keeps its size on any
    // screen.
    const Case cases[] = {
        {{540, 960}, true, 13},   // 15 x 0.9 = 13.5, truncated
        {{700, 700}, true, 15},   // the authored size is for a square screen
        {{1920, 1080}, true, 26}, // 15 x 1.78 = 26.7
        {{900, 1000}, true, 13},  // exactly 0.9
        {{1920, 1080}, false, 15},
    };
    for (const Case& c : cases) {
        eng().set_screen_size(c.screen);
        // The screen size is set first, and each case gets a new component, because the base size
        // is remembered from the first sight of the text.
        ThemeScalerScript& s = place<ThemeScalerScript>([&](ThemeScalerScript& t, engine::Object& o) {
            o.add_component<engine::Text>().set_font_size(15);
            t.isText = c.is_text;
        });
        frames(1);
        EXPECT_EQ(s.get_component<engine::Text>()->font_size(), c.size) << c.screen.x << "x" << c.screen.y;
        eng().destroy(s.object());
    }
}

TEST_F(LayoutAdaptersTest, FontSizeScalesFromTheSizeFirstSeen)
{
    eng().set_screen_size({1000, 1000});
    ThemeScalerScript& s = place<ThemeScalerScript>([](ThemeScalerScript& t, engine::Object& o) {
        o.add_component<engine::Text>().set_font_size(20);
        t.isText = true;
    });
    frames(1);
    // The size goes from 20 to 40 here and to 30 at a ratio of 1.5. Scaling the current size
    // instead would give 40 x 1.5 = 60 and grow with every change.
    eng().set_screen_size({2000, 1000});
    frames(1);
    eng().set_screen_size({1500, 1000});
    frames(1);
    EXPECT_EQ(s.get_component<engine::Text>()->font_size(), 30); // not 60 x 1.5
}

} // namespace
