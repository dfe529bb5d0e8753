/*
 * Checks that mirror_horizontally flips a row in place: children change sides within the row's
 * box, left and right text alignments trade places, and horizontal groups reverse their direction.
 * Tests record or work out the positions first, mirror, and compare. Two of them mirror a second
 * time, which has to bring the first state back.
 */
#include <gtest/gtest.h>

#include "engine/ui/layout_group.h"
#include "engine/ui/mirror.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/text.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

class MirrorTest : public UiTest {};

// A 200 wide row with an avatar at the left edge, a name after it and a badge anchored right.
TEST_F(MirrorTest, ChildrenTradeSidesAndTextsTheirAlignment)
{
    Object& row = make_at("Row", {0, 0, 200, 50});
    Object& avatar = make_at("Avatar", {10, 5, 40, 40}, &row);
    Object& name = eng().create_object("Name", &row);
    name.transform().set_anchors({0, 0}, {0.75f, 1});
    name.transform().set_pivot({0, 0.5f});
    // The anchors span 0.75 * 200 = 150, so the width is 150 - 60 = 90 and the name covers x 60 to
    // 150.
    name.transform().set_size_delta({-60, 0});
    name.transform().set_anchored_position({60, 0});
    auto& text = name.add_component<Text>();
    text.set_alignment(TextAnchor::MiddleLeft);
    Object& badge = eng().create_object("Badge", &row);
    badge.transform().set_anchors({1, 0.5f}, {1, 0.5f});
    badge.transform().set_pivot({1, 0.5f});
    badge.transform().set_size_delta({30, 30});
    badge.transform().set_anchored_position({-5, 0});

    auto left_right = [](Object& o) {
        auto c = o.transform().world_corners();
        // Corner 0 is the bottom left and corner 2 the top right, so the pair holds the left and
        // right edges.
        return std::pair{c[0].x, c[2].x};
    };
    auto before_avatar = left_right(avatar);
    auto before_name = left_right(name);
    auto before_badge = left_right(badge);

    mirror_horizontally(row);
    // The row starts at x 0 and is 200 wide, so x becomes 200 - x and the edges change roles: the
    // avatar's 10 to 50 turns into 150 to 190.
    auto mirror_of = [](std::pair<float, float> lr) { return std::pair{200 - lr.second, 200 - lr.first}; };
    EXPECT_EQ(left_right(avatar), mirror_of(before_avatar));
    EXPECT_EQ(left_right(name), mirror_of(before_name));
    EXPECT_EQ(left_right(badge), mirror_of(before_badge));
    EXPECT_EQ(text.alignment(), TextAnchor::MiddleRight);

    mirror_horizontally(row);
    EXPECT_EQ(left_right(avatar), before_avatar);
    EXPECT_EQ(text.alignment(), TextAnchor::MiddleLeft);
}

TEST_F(MirrorTest, CentredTextsStayCentred)
{
    Object& row = make_at("Row", {0, 0, 200, 50});
    // The text sits on the mirrored object itself, so the root's own alignment has to turn and not
    // just that of its children.
    auto& text = row.add_component<Text>();
    for (TextAnchor a : {TextAnchor::UpperCenter, TextAnchor::MiddleCenter, TextAnchor::LowerCenter}) {
        text.set_alignment(a);
        mirror_horizontally(row);
        EXPECT_EQ(text.alignment(), a);
    }
    text.set_alignment(TextAnchor::LowerLeft);
    mirror_horizontally(row);
    EXPECT_EQ(text.alignment(), TextAnchor::LowerRight);
}

// A row laid out by a group, with a name and a pair of buttons that is a group of its own: once
// mirrored, the group places from the right (padding too), the pair reads from the right inside
// its own box, and texts trade alignment; mirroring again gives the row back.
TEST_F(MirrorTest, GroupedRowsAndTheRowsInsideThemTurnTheirDirection)
{
    Object& row = make_at("Row", {0, 0, 300, 50});
    auto& group = row.add_component<HorizontalLayoutGroup>();
    group.padding = {10, 0, 0, 0};
    group.spacing = 5;
    group.child_alignment = TextAnchor::MiddleLeft;
    Object& name = eng().create_object("Name", &row);
    name.transform().set_size_delta({100, 40});
    auto& text = name.add_component<Text>();
    text.set_alignment(TextAnchor::MiddleLeft);
    Object& pair = eng().create_object("Pair", &row);
    pair.transform().set_size_delta({90, 40});
    // 40 + 10 + 40 fills the pair's width of 90 exactly, so its children's places do not depend on
    // its alignment.
    pair.add_component<HorizontalLayoutGroup>().spacing = 10;
    Object& accept = eng().create_object("Accept", &pair);
    accept.transform().set_size_delta({40, 40});
    auto& caption = accept.add_component<Text>();
    caption.set_alignment(TextAnchor::UpperLeft);
    Object& reject = eng().create_object("Reject", &pair);
    reject.transform().set_size_delta({40, 40});

    auto left = [](Object& o) { return screen_rect(o).x; };
    // Groups place their children in a layout pass, so positions are read after one, here and
    // after each mirroring.
    force_update_canvases();
    EXPECT_FLOAT_EQ(left(name), 10);
    EXPECT_FLOAT_EQ(left(pair), 115);
    EXPECT_FLOAT_EQ(left(accept), 115);
    EXPECT_FLOAT_EQ(left(reject), 165);

    mirror_horizontally(row);
    force_update_canvases();
    EXPECT_EQ(group.direction, LayoutDirection::RightToLeft);
    // Counted from the right, the name starts at 300 - 10 - 100 = 190 and the pair at 190 - 5 - 90
    // = 95, so the pair's box spans 95 to 185. Inside it accept starts at 185 - 40 = 145 and
    // reject at 145 - 10 - 40 = 95.
    EXPECT_FLOAT_EQ(left(name), 190);
    EXPECT_FLOAT_EQ(left(pair), 95);
    EXPECT_FLOAT_EQ(left(accept), 145);
    EXPECT_FLOAT_EQ(left(reject), 95);
    EXPECT_EQ(text.alignment(), TextAnchor::MiddleRight);
    EXPECT_EQ(caption.alignment(), TextAnchor::UpperRight);

    mirror_horizontally(row);
    force_update_canvases();
    EXPECT_FLOAT_EQ(left(name), 10);
    EXPECT_FLOAT_EQ(left(reject), 165);
    EXPECT_EQ(caption.alignment(), TextAnchor::UpperLeft);
}

} // namespace
