/*
 * Measures children, computes a rectangle for each and writes the rectangles to the children's
 * transforms. child_layout_sizes does the measuring and recurses through nested groups, since a
 * child that is a group answers with its own layout_sizes. lay_out drives the placing: the
 * subclass's compute returns rectangles inset from the top-left corner, lay_out mirrors them for
 * right-to-left groups, and applied_ remembers them for the next comparison. layout_sizes and
 * compute must measure children alike, or a group would ask for one size and fill another.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/ui/vec_axis.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

const LayoutElement* element_of(const Object& o)
{
    auto* le = o.get_component<LayoutElement>();
    return le && le->enabled() ? le : nullptr;
}

const LayoutGroup* group_of(const Object& o)
{
    auto* g = o.get_component<LayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}

} // namespace

// Sizes come in layers: an enabled group or the largest enabled graphic gives the base, a
// LayoutElement replaces single values, and an uncontrolled axis falls back to the child's current
// size.
LayoutSizes child_layout_sizes(const Object& child, SizeControl control)
{
    LayoutSizes intrinsic;
    if (const LayoutGroup* g = group_of(child)) {
        intrinsic = g->layout_sizes();
    } else {
        child.each_component<Graphic>([&](const Graphic& graphic) {
            if (graphic.enabled()) {
                Vec2 p = graphic.preferred_size();
                intrinsic.preferred = {std::max(intrinsic.preferred.x, p.x), std::max(intrinsic.preferred.y, p.y)};
            }
        });
    }
    const LayoutElement* le = element_of(child);
    Vec2 own = child.transform().size();
    LayoutSizes out;
    for (int a = 0; a < 2; ++a) {
        bool controlled = a == 0 ? control.width : control.height;
        float min = at(intrinsic.min, a), pref = at(intrinsic.preferred, a), flex = at(intrinsic.flexible, a);
        if (le) {
            float lmin = a == 0 ? le->min_width : le->min_height;
            float lpref = a == 0 ? le->preferred_width : le->preferred_height;
            float lflex = a == 0 ? le->flexible_width : le->flexible_height;
            if (lmin >= 0)
                min = lmin;
            if (lpref >= 0)
                pref = lpref;
            if (lflex >= 0)
                flex = lflex;
        }
        // This comes after the element's overrides and beats them for min and preferred. The
        // flexible value survives, so a child that keeps its size can still claim a wider slot.
        if (!controlled)
            min = pref = at(own, a);
        at(out.min, a) = min;
        // Preferred never drops below min: min 80 with preferred 50 reports 80 for both.
        at(out.preferred, a) = std::max(min, pref);
        at(out.flexible, a) = flex;
    }
    return out;
}

void LayoutElement::settings(LayoutSettingsKey& key) const
{
    key << ignore_layout << min_width << min_height << preferred_width << preferred_height << flexible_width
        << flexible_height;
}

// ---- LayoutGroup ----

void LayoutGroup::settings(LayoutSettingsKey& key) const
{
    key << padding.left << padding.right << padding.top << padding.bottom << child_alignment << direction;
}

std::vector<Object*> LayoutGroup::layout_children() const
{
    std::vector<Object*> out;
    Object& o = object();
    for (std::size_t i = 0; i < o.child_count(); ++i) {
        Object* c = o.child(i);
        if (!c->active_self() || c->destroy_pending())
            continue;
        if (const LayoutElement* le = element_of(*c); le && le->ignore_layout)
            continue;
        out.push_back(c);
    }
    return out;
}

void LayoutGroup::lay_out(LayoutWrites writes)
{
    const Vec2 own = transform().size();
    std::vector<Placement> placements = compute(own);
    // Mirroring works on the finished rectangles, so compute can stay left-to-right: in a group
    // 300 wide, a child at x 10 with width 50 moves to 300 - 10 - 50 = 240.
    if (direction == LayoutDirection::RightToLeft)
        for (Placement& p : placements)
            p.rect.x = own.x - p.rect.x - p.rect.width;
    // Equal counts are tested first, which keeps applied_[i] in range below. The comparison goes
    // by position, so swapping two siblings counts as a change.
    bool same = writes == LayoutWrites::Changed && placements.size() == applied_.size();
    for (std::size_t i = 0; same && i < placements.size(); ++i)
        same = applied_[i].first.get() == placements[i].child && applied_[i].second == placements[i].rect;
    if (same)
        return;
    applied_.clear();
    for (auto& p : placements) {
        RectTransform& t = p.child->transform();
        t.set_inset_and_size_from_parent_edge(Edge::Left, p.rect.x, p.rect.width);
        t.set_inset_and_size_from_parent_edge(Edge::Top, p.rect.y, p.rect.height);
        applied_.emplace_back(p.child, p.rect);
    }
}

// ---- rows and columns ----

void HorizontalOrVerticalLayoutGroup::settings(LayoutSettingsKey& key) const
{
    LayoutGroup::settings(key);
    key << spacing << child_control_width << child_control_height << child_force_expand_width
        << child_force_expand_height << reverse_arrangement;
}

// Along the main axis a the children's needs add up; across it, on axis c, the neediest child
// decides. Padding is left out of flexible, which is a weight and not a length.
LayoutSizes HorizontalOrVerticalLayoutGroup::layout_sizes() const
{
    const int a = axis_, c = 1 - axis_;
    auto kids = layout_children();
    Vec2 pad{padding.left + padding.right, padding.top + padding.bottom};
    bool expand[2] = {child_force_expand_width, child_force_expand_height};
    LayoutSizes out;
    for (Object* k : kids) {
        LayoutSizes s = child_layout_sizes(*k, {child_control_width, child_control_height});
        at(out.min, a) += at(s.min, a);
        at(out.preferred, a) += at(s.preferred, a);
        at(out.flexible, a) += expand[a] ? std::max(at(s.flexible, a), 1.0f) : at(s.flexible, a);
        at(out.min, c) = std::max(at(out.min, c), at(s.min, c));
        at(out.preferred, c) = std::max(at(out.preferred, c), at(s.preferred, c));
        at(out.flexible, c) = std::max(at(out.flexible, c), expand[c] ? std::max(at(s.flexible, c), 1.0f) : at(s.flexible, c));
    }
    // Three children have two gaps. The test also keeps size() - 1 from wrapping round for an
    // empty group.
    float gaps = kids.size() > 1 ? spacing * static_cast<float>(kids.size() - 1) : 0;
    at(out.min, a) += gaps;
    at(out.preferred, a) += gaps;
    out.min = out.min + pad;
    out.preferred = out.preferred + pad;
    return out;
}

// Measures and totals the children, turns the room into sizes and slots, then walks pos along the
// main axis. A slot is the stretch a child occupies; it exceeds the child's size only when the
// group may not resize it.
std::vector<LayoutGroup::Placement> HorizontalOrVerticalLayoutGroup::compute(Vec2 own) const
{
    const int a = axis_, c = 1 - axis_;
    auto kids = layout_children();
    if (reverse_arrangement)
        std::reverse(kids.begin(), kids.end());
    // Start offsets and totals, with y measured down from the top edge.
    Vec2 pad_start{padding.left, padding.top};
    Vec2 pad_total{padding.left + padding.right, padding.top + padding.bottom};
    Vec2 inner = own - pad_total;
    Vec2 align = anchor_fraction(child_alignment);
    bool control[2] = {child_control_width, child_control_height};
    bool expand[2] = {child_force_expand_width, child_force_expand_height};

    std::vector<LayoutSizes> sizes;
    float sum_min = 0, sum_pref = 0, sum_flex = 0;
    for (Object* k : kids) {
        LayoutSizes s = child_layout_sizes(*k, {control[0], control[1]});
        if (expand[a])
            at(s.flexible, a) = std::max(at(s.flexible, a), 1.0f);
        sum_min += at(s.min, a);
        sum_pref += at(s.preferred, a);
        sum_flex += at(s.flexible, a);
        sizes.push_back(s);
    }
    float gaps = kids.size() > 1 ? spacing * static_cast<float>(kids.size() - 1) : 0;
    float avail = at(inner, a) - gaps;
    float extra = avail - sum_pref;

    std::vector<float> size_a(kids.size()), slot(kids.size());
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const LayoutSizes& s = sizes[i];
        float min = at(s.min, a), pref = at(s.preferred, a), flex = at(s.flexible, a);
        // Spare room is split by weight: 50 left over with weights 1 and 1 gives 25 each. With no
        // weights the test avoids dividing by zero, and the room is left to alignment.
        float share = extra > 0 && sum_flex > 0 ? extra * flex / sum_flex : 0;
        if (control[a]) {
            // When room is short, each child gives up the same fraction of its span from preferred
            // to min. With mins 20 and 40, preferred 50 and 100, and 105 available, the fraction
            // kept is (105 - 60) / (150 - 60) = 0.5, giving 35 and 70, which add up to 105. Below
            // the sum of the mins, children stay at min and overflow.
            if (extra >= 0)
                size_a[i] = pref + share;
            else if (avail > sum_min && sum_pref > sum_min)
                size_a[i] = lerp(min, pref, (avail - sum_min) / (sum_pref - sum_min));
            else
                size_a[i] = min;
            slot[i] = size_a[i];
        } else {
            size_a[i] = pref;
            slot[i] = pref + share;
        }
    }
    float used = gaps;
    for (float s : slot)
        used += s;
    // Alignment shares out leftover room only: inner 200 with 150 used and a fraction of 0.5
    // starts 25 in. Overflowing content starts at the padding whatever the alignment.
    float pos = at(pad_start, a) + std::max(0.0f, at(inner, a) - used) * at(align, a);

    std::vector<Placement> out;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const LayoutSizes& s = sizes[i];
        float inner_c = at(inner, c);
        // Across the axis a controlled child fills the inner size if it is flexible or expanded,
        // else takes its preferred size up to that limit; its min wins over both. Inner 80 with
        // preferred 120 and min 100 gives 100, and the position below is then shifted by -20 times
        // the alignment fraction.
        float size_c = control[c]
            ? std::max(at(s.min, c), std::min(inner_c, at(s.flexible, c) > 0 || expand[c] ? inner_c : at(s.preferred, c)))
            : at(s.preferred, c);
        float pos_c = at(pad_start, c) + (inner_c - size_c) * at(align, c);
        float pos_a = pos + (slot[i] - size_a[i]) * at(align, a);
        Rect r = a == 0 ? Rect{pos_a, pos_c, size_a[i], size_c} : Rect{pos_c, pos_a, size_c, size_a[i]};
        out.push_back({kids[i], r});
        pos += slot[i] + spacing;
    }
    return out;
}

// ---- grid ----

void GridLayoutGroup::settings(LayoutSettingsKey& key) const
{
    LayoutGroup::settings(key);
    key << cell_size.x << cell_size.y << spacing.x << spacing.y << start_corner << start_axis << constraint
        << constraint_count;
}

// Both numbers are at least 1, even for no children, so compute can divide by them.
std::pair<int, int> GridLayoutGroup::grid_shape(int n, Vec2 own) const
{
    auto ceil_div = [](int x, int y) { return y > 0 ? (x + y - 1) / y : 0; };
    n = std::max(n, 1);
    int count = std::max(1, constraint_count);
    switch (constraint) {
    case GridConstraint::FixedColumnCount: return {count, ceil_div(n, count)};
    case GridConstraint::FixedRowCount: return {ceil_div(n, count), count};
    case GridConstraint::Flexible: break;
    }
    if (start_axis == Axis::Horizontal) {
        // One spacing is added because n cells have n - 1 gaps: width 320 without padding, cells
        // of 100 and spacing 10 give 330 / 110 = 3 columns. The 0.001 keeps a quotient that
        // rounding left just under a whole number from losing a column.
        float room = own.x - padding.left - padding.right + spacing.x;
        int cols = std::max(1, static_cast<int>(std::floor(room / (cell_size.x + spacing.x) + 0.001f)));
        return {cols, ceil_div(n, cols)};
    }
    float room = own.y - padding.top - padding.bottom + spacing.y;
    int rows = std::max(1, static_cast<int>(std::floor(room / (cell_size.y + spacing.y) + 0.001f)));
    return {ceil_div(n, rows), rows};
}

LayoutSizes GridLayoutGroup::layout_sizes() const
{
    int n = static_cast<int>(layout_children().size());
    Vec2 pad{padding.left + padding.right, padding.top + padding.bottom};
    auto extent = [&](int cells, int axis) {
        return cells <= 0 ? 0 : static_cast<float>(cells) * at(cell_size, axis) + static_cast<float>(cells - 1) * at(spacing, axis);
    };
    // A free grid is shaped by the group's current width or height, so that size has to be settled
    // before this answer holds.
    auto [cols, rows] = grid_shape(n, transform().size());
    if (constraint == GridConstraint::Flexible && start_axis == Axis::Horizontal) {
        // A free grid would like to be square; its height follows from the width it has.
        int square = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        // Seven children prefer ceil(sqrt(7)) = 3 columns and can shrink to one, but the height in
        // both answers is for the rows at the present width.
        return {{pad.x + extent(1, 0), pad.y + extent(rows, 1)}, {pad.x + extent(square, 0), pad.y + extent(rows, 1)}, {}};
    }
    if (constraint == GridConstraint::Flexible) {
        int square = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        return {{pad.x + extent(cols, 0), pad.y + extent(1, 1)}, {pad.x + extent(cols, 0), pad.y + extent(square, 1)}, {}};
    }
    // grid_shape counts an empty group as one cell, so n is tested here to leave just the padding.
    Vec2 size{pad.x + extent(n > 0 ? cols : 0, 0), pad.y + extent(n > 0 ? rows : 0, 1)};
    return {size, size, {}};
}

std::vector<LayoutGroup::Placement> GridLayoutGroup::compute(Vec2 own) const
{
    auto kids = layout_children();
    int n = static_cast<int>(kids.size());
    std::vector<Placement> out;
    if (n == 0)
        return out;
    auto [cols, rows] = grid_shape(n, own);
    bool rows_first = start_axis == Axis::Horizontal;
    // Counts the columns that hold children, so that alignment works on the filled block: two
    // children in a five-column grid make a block two wide.
    int used_cols = rows_first ? std::min(cols, n) : (n + rows - 1) / rows;
    int used_rows = rows_first ? (n + cols - 1) / cols : std::min(rows, n);
    Vec2 required{static_cast<float>(used_cols) * cell_size.x + static_cast<float>(used_cols - 1) * spacing.x,
                  static_cast<float>(used_rows) * cell_size.y + static_cast<float>(used_rows - 1) * spacing.y};
    Vec2 inner{own.x - padding.left - padding.right, own.y - padding.top - padding.bottom};
    Vec2 align = anchor_fraction(child_alignment);
    Vec2 start{padding.left + (inner.x - required.x) * align.x, padding.top + (inner.y - required.y) * align.y};
    bool from_right = start_corner == GridCorner::UpperRight || start_corner == GridCorner::LowerRight;
    bool from_bottom = start_corner == GridCorner::LowerLeft || start_corner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // Child 3 in three columns filled by rows lands at x 0, y 1; starting from the right turns
        // x into 3 - 1 - 0 = 2.
        int x = rows_first ? i % cols : i / rows;
        int y = rows_first ? i / cols : i % rows;
        if (from_right)
            x = used_cols - 1 - x;
        if (from_bottom)
            y = used_rows - 1 - y;
        out.push_back({kids[static_cast<std::size_t>(i)],
                       {start.x + static_cast<float>(x) * (cell_size.x + spacing.x),
                        start.y + static_cast<float>(y) * (cell_size.y + spacing.y), cell_size.x, cell_size.y}});
    }
    return out;
}

// ---- fitter ----

void ContentSizeFitter::settings(LayoutSettingsKey& key) const { key << horizontal_fit << vertical_fit; }

void ContentSizeFitter::fit()
{
    if (horizontal_fit == FitMode::Unconstrained && vertical_fit == FitMode::Unconstrained)
        return;
    // Asks with both axes controlled; otherwise the object's current size would come back as its
    // own min and preferred, and the fit would change nothing.
    LayoutSizes s = child_layout_sizes(object(), {true, true});
    RectTransform& t = transform();
    if (horizontal_fit != FitMode::Unconstrained)
        t.set_size_with_current_anchors(Axis::Horizontal, horizontal_fit == FitMode::MinSize ? s.min.x : s.preferred.x);
    if (vertical_fit != FitMode::Unconstrained)
        t.set_size_with_current_anchors(Axis::Vertical, vertical_fit == FitMode::MinSize ? s.min.y : s.preferred.y);
}

} // namespace engine
