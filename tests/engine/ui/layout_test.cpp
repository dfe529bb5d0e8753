/*
 * Checks where layout groups, the content size fitter, the canvas scaler and the scroll view put
 * things, by building small object trees and comparing screen rectangles with numbers worked out
 * by hand. Tests build a tree through make_at and child_of, bring the layout up to date with
 * force_update_canvases or by running frames, and read the result through screen_rect. Screen y
 * grows upwards from the bottom left, so a top edge is y plus height. Table-driven tests either
 * destroy their group after a case or let later cases build on the tree that earlier ones left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

class LayoutTest : public UiTest {
protected:
    // The size delta is the child's real size because a new object's anchors meet in one point. A
    // group that controls its children's size overwrites it.
    Object& child_of(Object& parent, Vec2 size)
    {
        Object& c = eng().create_object("Child", &parent);
        c.transform().set_size_delta(size);
        return c;
    }
};

TEST_F(LayoutTest, RowPlacesChildrenByPaddingSpacingAndAlignment)
{
    struct Case {
        const char* what;
        TextAnchor align;
        float spacing;
        float left[3];   // expected left edges on screen
        float bottom[3]; // expected bottom edges on screen
    };
    // A 300 x 100 group with padding left 10, right 20, top 5, bottom 15 holds children of
    // 50 x 20, 30 x 40 and 20 x 10: 120 wide with spacing 10, in an inner box 270 x 80.
    const Case cases[] = {
        {"upper left", TextAnchor::UpperLeft, 10, {10, 70, 110}, {75, 55, 85}},
        {"middle centre", TextAnchor::MiddleCenter, 10, {85, 145, 185}, {45, 35, 50}},
        {"lower right", TextAnchor::LowerRight, 10, {160, 220, 260}, {15, 15, 15}},
        {"overlapping", TextAnchor::UpperLeft, -5, {10, 55, 80}, {75, 55, 85}},
    };
    // The inner box spans x 10 to 280 and y 15 to 95. Centred, the row starts at 10 + (270 - 120)
    // / 2 = 85 and the 20 high child at 55 - 10 = 45. Aligned right, it starts at 280 - 120 = 160.
    // With spacing -5 the second child starts at 10 + 50 - 5 = 55, inside the first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Object& g = make_at("Row", {0, 0, 300, 100});
        auto& row = g.add_component<HorizontalLayoutGroup>();
        // The order is left, right, top, bottom. Four different values make a swapped pair show up
        // in the expected edges.
        row.padding = {10, 20, 5, 15};
        row.spacing = c.spacing;
        row.child_alignment = c.align;
        Object* kids[] = {&child_of(g, {50, 20}), &child_of(g, {30, 40}), &child_of(g, {20, 10})};
        force_update_canvases();
        for (int i = 0; i < 3; ++i) {
            Rect r = screen_rect(*kids[i]);
            EXPECT_NEAR(r.x, c.left[i], 0.01f) << i;
            EXPECT_NEAR(r.y, c.bottom[i], 0.01f) << i;
            EXPECT_NEAR(r.width, kids[i]->transform().size_delta().x, 0.01f) << "the group does not size children it does not control";
        }
        eng().destroy(g);
        frames(1);
    }
}

TEST_F(LayoutTest, ColumnSizesControlledChildrenFromWhatTheyAsk)
{
    Object& g = make_at("Column", {0, 0, 100, 300});
    auto& col = g.add_component<VerticalLayoutGroup>();
    col.spacing = 10;
    // Control hands the children's size to the group, so their own 5 x 5 does not count. Forced
    // expansion is what spreads the room beyond the preferred sizes.
    col.child_control_width = col.child_control_height = true;
    col.child_force_expand_width = col.child_force_expand_height = true;
    Object* kids[3];
    float prefs[3] = {40, 60, 80};
    for (int i = 0; i < 3; ++i) {
        kids[i] = &child_of(g, {5, 5});
        auto& le = kids[i]->add_component<LayoutElement>();
        le.min_height = 10;
        le.preferred_height = prefs[i];
    }
    // Room to spare: 280 - 180 = 100 shared evenly.
    force_update_canvases();
    // Walks down from the group's top edge. A rectangle's y is its bottom, so the first child, 40
    // + 33.33 high, is expected at 300 - 73.33 = 226.67, and the next one starts 10 below that.
    float top = 300;
    for (int i = 0; i < 3; ++i) {
        Rect r = screen_rect(*kids[i]);
        expect_rect_near(r, {0, top - (prefs[i] + 100.0f / 3), 100, prefs[i] + 100.0f / 3});
        top -= r.height + 10;
    }
    // Too little room: between the minimums (30) and the preferred sizes (180), each child
    // takes the same fraction of its way from minimum to preferred.
    g.transform().set_size_delta({100, 100});
    force_update_canvases();
    // The 80 is the height of 100 less two gaps of 10, so t = 50 / 150 = 1/3 and the heights come
    // to 20, 26.67 and 33.33, which fill the 80 exactly.
    float t = (80.0f - 30.0f) / (180.0f - 30.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(screen_rect(*kids[i]).height, 10 + (prefs[i] - 10) * t, 0.01f);
}

TEST_F(LayoutTest, GridPlacesCellsByColumnsRowsAndCorner)
{
    // Five children leave the last line of the grid partly filled in every case, so a wrap in the
    // wrong place moves at least one of them.
    struct Case {
        const char* what;
        Vec2 screen;
        GridConstraint constraint;
        // Columns for FixedColumnCount, rows for FixedRowCount. The flexible case passes 0 and
        // lets the width decide: 250 holds two cells of 100.
        int count;
        Vec2 cell;
        GridCorner corner;
        Axis axis;
        Vec2 first[5]; // expected top-left corner of each child's cell, screen pixels
    };
    const Case cases[] = {
        {"tall shop: 2 columns of 540", {1080, 1920}, GridConstraint::FixedColumnCount, 2, {540, 540}, GridCorner::UpperLeft,
         Axis::Horizontal, {{0, 1920}, {540, 1920}, {0, 1380}, {540, 1380}, {0, 840}}},
        {"wide shop: 3 columns of 640", {1920, 1080}, GridConstraint::FixedColumnCount, 3, {640, 640}, GridCorner::UpperLeft,
         Axis::Horizontal, {{0, 1080}, {640, 1080}, {1280, 1080}, {0, 440}, {640, 440}}},
        {"from the upper right", {300, 300}, GridConstraint::FixedColumnCount, 2, {100, 100}, GridCorner::UpperRight,
         Axis::Horizontal, {{100, 300}, {0, 300}, {100, 200}, {0, 200}, {100, 100}}},
        {"two rows, columns first", {300, 300}, GridConstraint::FixedRowCount, 2, {100, 100}, GridCorner::UpperLeft, Axis::Vertical,
         {{0, 300}, {0, 200}, {100, 300}, {100, 200}, {200, 300}}},
        {"free: as many columns as fit", {250, 400}, GridConstraint::Flexible, 0, {100, 100}, GridCorner::UpperLeft,
         Axis::Horizontal, {{0, 400}, {100, 400}, {0, 300}, {100, 300}, {0, 200}}},
    };
    // The upper right corner turns the filling order round inside the block of cells but does not
    // push the block to the group's right side: two columns of 100 stay at x 0 to 200, so the
    // first child lands at 100, not 200. Filling along the vertical axis with two rows puts the
    // third child at the top of a new column, {100, 300}.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The group below is made as large as the screen, so the screen is resized first.
        eng().set_screen_size(c.screen);
        Object& g = make_at("Grid", {0, 0, c.screen.x, c.screen.y});
        auto& grid = g.add_component<GridLayoutGroup>();
        grid.constraint = c.constraint;
        grid.constraint_count = c.count;
        grid.cell_size = c.cell;
        grid.start_corner = c.corner;
        grid.start_axis = c.axis;
        Object* kids[5];
        for (auto& k : kids)
            k = &child_of(g, {1, 1});
        force_update_canvases();
        for (int i = 0; i < 5; ++i) {
            Rect r = screen_rect(*kids[i]);
            EXPECT_NEAR(r.x, c.first[i].x, 0.01f) << i;
            EXPECT_NEAR(r.y + r.height, c.first[i].y, 0.01f) << i;
            // The children were made 1 x 1, so this shows that the grid sets their size to the
            // cell.
            EXPECT_NEAR(r.width, c.cell.x, 0.01f);
        }
        eng().destroy(g);
        frames(1);
    }
}

TEST_F(LayoutTest, ContentSizeFitterSizesAGroupToItsChildren)
{
    // Starts 10 high, less than its contents need, so the height checked below has to come from
    // the fitter.
    Object& g = make_at("List", {0, 0, 100, 10});
    auto& col = g.add_component<VerticalLayoutGroup>();
    col.padding = {0, 0, 10, 10};
    col.spacing = 5;
    g.add_component<ContentSizeFitter>().vertical_fit = FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i)
        child_of(g, {80, 30});
    frames(1);
    EXPECT_NEAR(g.transform().size().y, 10 + 30 * 3 + 5 * 2 + 10, 0.01f);

    Object& cells = make_at("Cells", {0, 0, 200, 10});
    auto& grid = cells.add_component<GridLayoutGroup>();
    grid.constraint = GridConstraint::FixedColumnCount;
    grid.constraint_count = 2;
    grid.cell_size = {50, 50};
    grid.spacing = {10, 10};
    cells.add_component<ContentSizeFitter>().vertical_fit = FitMode::PreferredSize;
    for (int i = 0; i < 5; ++i)
        child_of(cells, {1, 1});
    frames(1);
    // Two columns put five children into three rows with two gaps between them, which makes 170.
    EXPECT_NEAR(cells.transform().size().y, 3 * 50 + 2 * 10, 0.01f);
}

TEST_F(LayoutTest, UnchangedLayoutLeavesMovedChildrenAloneUntilSomethingChanges)
{
    Object& g = make_at("Row", {0, 0, 300, 100});
    g.add_component<HorizontalLayoutGroup>().spacing = 10;
    Object& a = child_of(g, {50, 50});
    // The row has to be laid out before the child is moved, or that first layout would put the
    // child back.
    frames(1);
    // A tween or a screen may move a laid-out child; the layout does not undo it every frame.
    a.transform().set_anchored_position(a.transform().anchored_position() + Vec2{0, -30});
    Rect moved = screen_rect(a);
    frames(3);
    expect_rect_near(screen_rect(a), moved);
    // A new child changes the layout, which lays out every child again.
    Object& b = child_of(g, {50, 50});
    frames(1);
    // The move had taken the child down to 20. It is back at the top of the group, 100 - 50, and
    // the new child follows at 50 + 10 = 60.
    EXPECT_NEAR(screen_rect(a).y, 50, 0.01f);
    EXPECT_NEAR(screen_rect(b).x, 60, 0.01f);
    // Inactive children take no room.
    a.set_active(false);
    frames(1);
    EXPECT_NEAR(screen_rect(b).x, 0, 0.01f);
}

TEST_F(LayoutTest, NothingIsLaidOutAgainUntilSomethingUnderItChanges)
{
    // A panel fitted to a column of a wrapping label, a row of two boxes and a picture; beside
    // it a column of its own.
    Object& panel = make_at("Panel", {0, 0, 120, 10});
    auto& column = panel.add_component<VerticalLayoutGroup>();
    column.child_control_height = true;
    panel.add_component<ContentSizeFitter>().vertical_fit = FitMode::PreferredSize;
    Object& label_object = child_of(panel, {120, 20});
    Text& label = label_object.add_component<Text>();
    label.set_text(u"a few words");
    Object& row = child_of(panel, {120, 30});
    auto& row_group = row.add_component<HorizontalLayoutGroup>();
    Object& a = child_of(row, {20, 20});
    Object& b = child_of(row, {30, 20});
    Object& picture = child_of(panel, {10, 10});
    Image& image = picture.add_component<Image>();
    auto& element = picture.add_component<LayoutElement>();
    Object& side = make_at("Side", {150, 0, 40, 100});
    side.add_component<VerticalLayoutGroup>();
    child_of(side, {40, 20});

    // Holds the objects whose layout ran, by address. It is cleared before each stretch of frames
    // that is to be judged, so runs from settling frames do not count.
    std::vector<const Object*> ran;
    eng().module<UiSystem>().on_layout_run = [&](const Object& o) { ran.push_back(&o); };
    auto laid_out = [&](const Object& o) { return std::find(ran.begin(), ran.end(), &o) != ran.end(); };
    // Leaves out the child that one case adds and the next removes, so these pointers stay good
    // through the whole table.
    auto rects = [&] {
        std::vector<Rect> out;
        for (const Object* o : {&panel, &label_object, &row, &a, &b, &picture, &side})
            out.push_back(screen_rect(*o));
        return out;
    };
    frames(3);
    ran.clear();
    frames(1);
    EXPECT_TRUE(ran.empty()) << "an unchanged frame lays nothing out";

    // The cases share one tree and run in order, several undoing the one before. The removal takes
    // the row's last child, which is the one just added; without that case it would destroy b,
    // which a later case and rects still use.
    struct Case {
        const char* what;
        std::function<void()> change;
        // A change inside the row names the row, and whether the panel ran as well is not checked.
        const Object* laid_out; // the group that must run again
        // True for the canvas scale and the screen size, which reach both columns. The other
        // changes stay under the panel, and the side column must not run for them.
        bool side_too = false;  // whether the change reaches the side column
    };
    const Case cases[] = {
        {"size", [&] { panel.transform().set_size_delta({100, 10}); }, &panel},
        {"position", [&] { panel.transform().set_anchored_position({2, 3}); }, &panel},
        {"anchors", [&] { row.transform().set_anchors({0, 0.5f}, {1, 0.5f}); }, &panel},
        {"text", [&] { label.set_text(u"a great many more words than one line of the label holds"); }, &panel},
        {"font size", [&] { label.set_font_size(20); }, &panel},
        {"child added", [&] { child_of(row, {10, 10}); }, &row},
        {"child removed", [&] { eng().destroy(*row.child(row.child_count() - 1)); }, &row},
        {"child made inactive", [&] { a.set_active(false); }, &row},
        {"child made active", [&] { a.set_active(true); }, &row},
        {"sibling order", [&] { b.set_sibling_index(0); }, &row},
        {"component disabled", [&] { element.set_enabled(false); }, &panel},
        {"component enabled", [&] { element.set_enabled(true); }, &panel},
        {"layout group setting", [&] { row_group.spacing = 7; }, &row},
        {"layout element setting", [&] { element.preferred_height = 40; }, &panel},
        {"picture of another size", [&] { image.set_sprite(Sprite::create(Picture::create(16, 24))); }, &panel},
        {"canvas setting", [&] { canvas_->scale_factor = 2; }, &panel, true},
        {"screen size", [&] { eng().set_screen_size({220, 100}); }, &panel, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ran.clear();
        c.change();
        // One frame has to be enough for the change to reach the named group.
        frames(1);
        EXPECT_TRUE(laid_out(*c.laid_out));
        EXPECT_EQ(laid_out(side), c.side_too);
        // Further runs are allowed in these two frames. The frame after them must be quiet, or the
        // layout would be setting itself off again.
        frames(2);
        ran.clear();
        frames(1);
        EXPECT_TRUE(ran.empty()) << "settled again";
        // What was laid out is what laying out everything again gives.
        std::vector<Rect> seen = rects();
        // A forced rebuild of the whole canvas serves as the reference: if too few groups had
        // noticed the change, the rectangles taken before it would differ from those taken after.
        rebuild_layout(canvas_object());
        std::vector<Rect> again = rects();
        for (std::size_t i = 0; i < seen.size(); ++i)
            expect_rect_near(seen[i], again[i]);
        // Lets the forced rebuild settle, so that it leaves no runs for the next case to count.
        frames(2);
    }
}

TEST_F(LayoutTest, CanvasScalesFromItsReferenceResolution)
{
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 2},
        {{1080, 960}, 0, 2},
        {{1080, 960}, 1, 1},
        {{1080, 960}, 0.5f, std::sqrt(2.0f)},
        {{270, 480}, 0.3f, 0.5f},
    };
    Canvas& c = *canvas_;
    c.scale_mode = CanvasScaleMode::ScaleWithScreenSize;
    c.reference_resolution = {540, 960};
    // Against 540 x 960, a 1080 x 960 screen has a width ratio of 2 and a height ratio of 1. A
    // match of 0 takes the first, 1 the second, and 0.5 their geometric mean, 1.414, not the
    // average 1.5. Where both ratios agree, as in 270 / 540 = 480 / 960 = 0.5, the match makes no
    // difference.
    for (const auto& k : cases) {
        c.match_width_or_height = k.match;
        eng().set_screen_size(k.screen);
        frames(1);
        RectTransform& t = c.transform();
        EXPECT_NEAR(t.local_scale().x, k.scale, 1e-4f);
        // The canvas is measured in its own units, so size times scale gives the screen again:
        // 1080 / 2 = 540 units in the first case.
        EXPECT_NEAR(t.size().x, k.screen.x / k.scale, 1e-2f);
        expect_rect_near(screen_rect(c.object()), {0, 0, k.screen.x, k.screen.y});
    }
    c.scale_mode = CanvasScaleMode::ConstantPixelSize;
    c.scale_factor = 1.5f;
    frames(1);
    // The screen is still 270 x 480 from the last case, which gives 320 units.
    EXPECT_NEAR(c.transform().size().y, 480 / 1.5f, 1e-3f);
}

TEST_F(LayoutTest, ScrollViewDragsWithinTheContentsEdges)
{
    eng().set_screen_size({300, 300});
    Object& view = make_at("View", {0, 0, 100, 100});
    view.add_component<Image>(); // takes the drag
    Object& content = eng().create_object("Content", &view);
    // Anchored along the view's top edge with its pivot there, the content is as wide as the view
    // and hangs down from the top. At 300 high in a view of 100 it can travel 200.
    content.transform().set_anchors({0, 1}, {1, 1});
    content.transform().set_pivot({0.5f, 1});
    content.transform().set_size_delta({0, 300});
    auto& scroll = view.add_component<ScrollRect>();
    scroll.content = &content;
    scroll.horizontal = false;
    frames(1);
    EXPECT_NEAR(scroll.normalized_position().y, 1, 1e-4f);

    // The pointer passes through the midpoint on its way, so the drag arrives as two moves before
    // the release.
    auto drag = [&](Vec2 from, Vec2 to) {
        using K = InputEvent::Kind;
        eng().input().push({.kind = K::PointerDown, .position = from});
        eng().input().push({.kind = K::PointerMove, .position = lerp(from, to, 0.5f)}, 1);
        eng().input().push({.kind = K::PointerMove, .position = to}, 2);
        eng().input().push({.kind = K::PointerUp, .position = to}, 3);
        frames(5);
    };
    drag({50, 20}, {50, 90}); // up by 70
    // Adding the content's height of 300 to its bottom gives its top edge: 100 + 70 = 170.
    EXPECT_NEAR(screen_rect(content).y + 300, 170, 0.01f);
    drag({50, 90}, {50, 10}); // down by 80: stops at the top edge
    // Without the limit the top would be at 170 - 80 = 90, leaving a gap below the view's own top
    // at 100.
    EXPECT_NEAR(screen_rect(content).y + 300, 100, 0.01f);
    drag({50, 10}, {80, 95}); // sideways moves nothing; up by 85
    EXPECT_NEAR(screen_rect(content).x, 0, 0.01f);

    // At 0 the content's bottom edge meets the view's. No frame runs before the check, so the
    // setter has to move the content at once.
    scroll.set_normalized_position({0, 0});
    EXPECT_NEAR(screen_rect(content).y, 0, 0.01f);
    // Code can place the content past its edge; the next late update brings it back.
    content.transform().set_anchored_position({0, 500});
    frames(1);
    // An anchored y of 500 puts the content's bottom at 100 + 500 - 300 = 300. The furthest
    // allowed is 200, where the bottom is at 0.
    EXPECT_NEAR(screen_rect(content).y, 0, 0.01f);
}

} // namespace
