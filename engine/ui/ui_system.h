#pragma once
// The module that keeps canvases over the screen and their layouts up to date, and knows the
// order in which graphics draw (and so which one lies on top for a tap). It is the renderer's
// frame source: each graphic paints itself in that order. The first canvas brings it; screens
// call force_update_canvases() or rebuild_layout() when they need a layout at once.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/rect_transform.h"
#include "engine/render/painter.h"
#include "engine/ui/layout_group.h"

namespace engine {

class Canvas;
class Graphic;

// One graphic in draw order, with the screen rectangle it is clipped to (by rect masks).
struct DrawItem {
    Graphic* graphic = nullptr;
    Canvas* layer = nullptr;
    std::optional<Rect> clip;
};

class UiSystem : public Module, public FrameSource {
public:
    explicit UiSystem(Engine& engine);

    void on_phase(Phase phase) override;
    void paint_frame(Painter& painter) override;

    // Fits root canvases to the screen and runs layout groups and fitters: with
    // LayoutWrites::Changed only where something was marked for layout since the last pass
    // (Object::mark_layout), with All everywhere.
    void update_canvases(LayoutWrites writes);
    // Called with the object each time a layout pass fits its canvas, lays out its group or
    // runs its fitter; a frame in which nothing was marked for layout calls it for none. For
    // tests and benchmarks.
    std::function<void(const Object&)> on_layout_run;
    // Every graphic that draws this frame, bottom first: layers by sort order (ties in
    // hierarchy order, the active scene before the surviving one), then depth first within one.
    std::vector<DrawItem> draw_list() const;
    // The same for the canvases under some roots only (what a camera draws).
    static std::vector<DrawItem> draw_list_of(const std::vector<Object*>& roots);
    // Paints a draw list in its order, each graphic inside its clip.
    static void paint(const std::vector<DrawItem>& items, Painter& painter);

private:
    Engine& engine_;
    Vec2 laid_out_for_{-1, -1}; // the screen of the last pass; another one lays out everything
};

// The screen box (pixels, y up) that a rect covers, whatever its rotation and scale.
Rect screen_bounds(const RectTransform& t);

// Lays out every canvas now (fits, groups and fitters, where something was marked), as if the
// frame's Layout phase ran.
void force_update_canvases();
// Lays out one subtree now, writing every group's children even if they look unchanged; a root
// canvas in it is fitted to `screen`.
void rebuild_layout(Object& root);
void rebuild_layout(Object& root, Vec2 screen);

} // namespace engine
