/*
 * Flips a row in place by changing either its children's transforms or its group's direction,
 * never both, as the two would cancel out. Texts are turned on the row, on its children and, where
 * a child has a group, on that child's children.
 */
#include "engine/ui/mirror.h"

#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

TextAnchor mirrored(TextAnchor a)
{
    int i = static_cast<int>(a);
    // Relies on TextAnchor listing left, centre and right in threes: 3 is column 0 and becomes 5,
    // 5 goes back to 3, and 4 stays.
    int column = i % 3;
    return static_cast<TextAnchor>(i - column + (2 - column));
}

void mirror_text(Object& o)
{
    if (auto* text = o.get_component<Text>())
        text->set_alignment(mirrored(text->alignment()));
}

void turn(LayoutGroup& group)
{
    group.direction = group.direction == LayoutDirection::LeftToRight ? LayoutDirection::RightToLeft
                                                                      : LayoutDirection::LeftToRight;
}

} // namespace

void mirror_horizontally(Object& row)
{
    mirror_text(row);
    LayoutGroup* group = row.get_component<LayoutGroup>();
    if (group)
        turn(*group);
    for (std::size_t i = 0; i < row.child_count(); ++i) {
        Object* c = row.child(i);
        if (!c)
            continue;
        // The group places its children itself: turning it is their mirror.
        if (!group) {
            RectTransform& t = c->transform();
            Vec2 min = t.anchor_min();
            Vec2 max = t.anchor_max();
            // Min and max trade places so that min stays the smaller: 0 to 0.25 becomes 0.75 to 1.
            t.set_anchors({1 - max.x, min.y}, {1 - min.x, max.y});
            t.set_pivot({1 - t.pivot().x, t.pivot().y});
            Vec2 p = t.anchored_position();
            t.set_anchored_position({-p.x, p.y});
        }
        if (LayoutGroup* inner = c->get_component<LayoutGroup>()) {
            turn(*inner);
            for (std::size_t j = 0; j < c->child_count(); ++j)
                if (Object* g = c->child(j))
                    mirror_text(*g);
        }
        mirror_text(*c);
    }
}

} // namespace engine
