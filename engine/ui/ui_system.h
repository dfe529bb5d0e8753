#pragma once
// The module that keeps canvases over the screen and their layouts up to date, and knows the
// order in which graphics draw (and so which one lies on top for a tap). The first canvas brings
// it; screens call force_update_canvases() or rebuild_layout() when they need a layout at once.

#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/rect_transform.h"

namespace engine {

class Canvas;
class Graphic;

// One graphic in draw order, with the screen rectangle it is clipped to (by rect masks).
struct DrawItem {
    Graphic* graphic = nullptr;
    Canvas* layer = nullptr;
    std::optional<Rect> clip;
};

class UiSystem : public Module {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    void on_phase(Phase phase) override;

    // Fits every root canvas to the screen and lays out every layout group and fitter.
    void update_canvases(bool force);
    // Every graphic that draws this frame, bottom first: layers by sort order (ties in
    // hierarchy order, the active scene before the surviving one), then depth first within one.
    std::vector<DrawItem> draw_list() const;

private:
    Engine& engine_;
};

// The screen box (pixels, y up) that a rect covers, whatever its rotation and scale.
Rect screen_bounds(const RectTransform& t);

// Lays out every canvas now (fits, groups and fitters), as if the frame's Layout phase ran.
void force_update_canvases();
// Lays out one subtree now, writing every group's children even if they look unchanged.
void rebuild_layout(Object& root);

} // namespace engine
