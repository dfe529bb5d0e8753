#include "book/ui_test.h"

#include "engine/core/object.h"
#include "engine/ui/layout_group.h"
#include "fx/fx_fixture.h"

using engine::Vec2;

namespace {

using UITestTest = FxTest;

TEST_F(UITestTest, GridFillsItsParentInOneOrTwoRowsByOrientation)
{
    engine::Object& parent = engine::create_object("parent");
    parent.transform().set_size_delta({800, 600});
    engine::GridLayoutGroup* grid = nullptr;
    UITest& u = place<UITest>([&](UITest&, engine::Object& o) { grid = &o.add_component<engine::GridLayoutGroup>(); },
                              &parent);
    struct Case {
        UITest::LayoutKind layout;
        Vec2 screen;
        float padding;
        Vec2 cell;
    };
    const Case cases[] = {
        {UITest::LayoutKind::TwoRow, {1024, 768}, 20, {400, 580}}, // landscape: side by side
        {UITest::LayoutKind::TwoRow, {540, 960}, 20, {800, 280}},  // portrait: one above the other
        {UITest::LayoutKind::TwoRow, {700, 700}, 0, {800, 300}},   // square counts as portrait
        {UITest::LayoutKind::OneRow, {540, 960}, 20, {800, 580}},
        {UITest::LayoutKind::OneRow, {1024, 768}, 0, {800, 600}},
        {UITest::LayoutKind::ThreeRow, {540, 960}, 20, {800, 600}}, // left as the last frame set it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.layout) << " on " << c.screen.x << "x" << c.screen.y);
        eng().set_screen_size(c.screen);
        u.thisLayout = c.layout;
        u.topPadding = c.padding;
        frames(1);
        EXPECT_EQ(grid->cell_size, c.cell);
    }
}

TEST_F(UITestTest, WithoutAGridItWarnsOnce)
{
    engine::Object& parent = engine::create_object("parent");
    place<UITest>([](UITest&, engine::Object&) {}, &parent);
    frames(3);
    EXPECT_EQ(logged_.size(), 1u);
}

} // namespace
