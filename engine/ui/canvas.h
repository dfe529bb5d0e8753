#pragma once
// Canvases: screen-space overlays that hold the UI. A root canvas lays itself over the whole
// screen each frame (its world units are screen pixels, y up) and can scale its content from a
// reference resolution. Canvases draw in sort order, lowest first; a nested canvas with its own
// sorting draws as a separate layer. There are no world-space canvases and no cameras.

#include "engine/core/math.h"
#include "engine/ui/layout_settings.h"

namespace engine {

enum class CanvasScaleMode {
    // One canvas unit is `scale_factor` pixels.
    ConstantPixelSize,
    // The reference resolution fills the screen, matched by width, height or between them.
    ScaleWithScreenSize,
};

class Canvas : public LayoutSettings {
public:
    // Higher draws later (on top) and takes taps first.
    int sort_order = 0;
    // Only for a canvas under another one: draw as its own layer with its own sort order.
    bool override_sorting = false;

    CanvasScaleMode scale_mode = CanvasScaleMode::ConstantPixelSize;
    float scale_factor = 1;
    Vec2 reference_resolution{800, 600};
    // 0 matches the width, 1 the height; values between blend the two (in log space).
    float match_width_or_height = 0;

    // A canvas with no canvas above it.
    bool is_root() const;
    // Draws as a layer of its own (a root, or a nested canvas that overrides sorting).
    bool is_layer() const { return is_root() || override_sorting; }
    // The scale the canvas applies to its content for a screen of this size.
    float scale_for(Vec2 screen) const;
    // Lays a root canvas over the screen: size = screen / scale, centred, scaled by the scale.
    void fit_to_screen(Vec2 screen);

protected:
    void awake() override;
    void settings(LayoutSettingsKey& key) const override;
};

} // namespace engine
