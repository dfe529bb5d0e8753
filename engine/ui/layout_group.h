#pragma once
// Layout groups place the active children of their object: in a row, in a column or in a grid.
// They run in the frame's Layout phase, and only write a child when the placement they compute
// differs from the one they wrote last: a tween moving a laid-out child is not undone every frame,
// but adding, removing or resizing children lays the whole group out again.
// Children are anchored to the group's top-left corner; their scale is not taken into account.
// Each class lists its public settings in settings() (layout_settings.h), so that a change of
// one lays the group out again; a new setting joins that list.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/core/ref.h"
#include "engine/ui/layout_settings.h"
#include "engine/ui/text_anchor.h"

namespace engine {

struct Padding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// What an element asks of a layout, per axis.
struct LayoutSizes {
    Vec2 min;
    Vec2 preferred;
    Vec2 flexible;
};

// Overrides what a layout group reads off a child. Negative values mean "not set".
class LayoutElement : public LayoutSettings {
public:
    bool ignore_layout = false;
    float min_width = -1;
    float min_height = -1;
    float preferred_width = -1;
    float preferred_height = -1;
    float flexible_width = -1;
    float flexible_height = -1;

protected:
    void settings(LayoutSettingsKey& key) const override;
};

// Whether a layout writes every child it places or only those whose place changed.
enum class LayoutWrites { Changed, All };

// Which way a group reads. RightToLeft places every child where its mirror image across the
// group's vertical centre line would stand: a row starts at the right, and left padding and
// alignment count from the right edge. mirror_horizontally (mirror.h) sets it for a row.
enum class LayoutDirection { LeftToRight, RightToLeft };

class LayoutGroup : public LayoutSettings {
public:
    Padding padding;
    TextAnchor child_alignment = TextAnchor::UpperLeft;
    LayoutDirection direction = LayoutDirection::LeftToRight;

    // What the group needs to hold its children, padding included.
    virtual LayoutSizes layout_sizes() const = 0;
    // Places the children now; LayoutWrites::All writes them even if nothing changed.
    void lay_out(LayoutWrites writes = LayoutWrites::Changed);

    // The children the group places: active, without an ignoring LayoutElement.
    std::vector<Object*> layout_children() const;

protected:
    struct Placement {
        Object* child;
        Rect rect; // x, y: inset from the group's left and top edges
    };
    virtual std::vector<Placement> compute(Vec2 own_size) const = 0;
    void settings(LayoutSettingsKey& key) const override;

private:
    std::vector<std::pair<Ref<Object>, Rect>> applied_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    // Between neighbours; negative values overlap them.
    float spacing = 0;
    // Set the children's size from what they ask for (LayoutElement, text or sprite size).
    bool child_control_width = false;
    bool child_control_height = false;
    // Give the children the space left over (sized children grow, others spread out).
    bool child_force_expand_width = false;
    bool child_force_expand_height = false;
    // Place the last child first.
    bool reverse_arrangement = false;

    LayoutSizes layout_sizes() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}
    std::vector<Placement> compute(Vec2 own_size) const override;
    void settings(LayoutSettingsKey& key) const override;

private:
    int axis_; // 0: a row, 1: a column
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cell_size{100, 100};
    Vec2 spacing;
    GridCorner start_corner = GridCorner::UpperLeft;
    // Fill rows first (Horizontal) or columns first (Vertical).
    Axis start_axis = Axis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraint_count = 2;

    LayoutSizes layout_sizes() const override;

protected:
    std::vector<Placement> compute(Vec2 own_size) const override;
    void settings(LayoutSettingsKey& key) const override;

private:
    // Columns and rows for n children in a group of this width or height.
    std::pair<int, int> grid_shape(int n, Vec2 own_size) const;
};

// The sizes a child reports to its group: a LayoutElement's settings, else a nested group's needs,
// else a graphic's preferred size; `control` says whether the group sizes the child on that
// axis (if not, the child's own size counts).
struct SizeControl {
    bool width = false;
    bool height = false;
};
LayoutSizes child_layout_sizes(const Object& child, SizeControl control);

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own object to what its layout group (or graphic) needs, in the Layout phase.
class ContentSizeFitter : public LayoutSettings {
public:
    FitMode horizontal_fit = FitMode::Unconstrained;
    FitMode vertical_fit = FitMode::Unconstrained;

    void fit();

protected:
    void settings(LayoutSettingsKey& key) const override;
};

} // namespace engine
