#pragma once
// A gradient over its rect, for backgrounds: `from` at the bottom (or left) edge blending
// linearly into `to` at the top (or right), both tinted by the graphic's colour.

#include "engine/ui/graphic.h"

namespace engine {

enum class GradientAxis { Vertical, Horizontal };

class Gradient : public Graphic {
public:
    Color from = Color::white();
    Color to = Color::black();
    GradientAxis axis = GradientAxis::Vertical;

    void paint(Painter& painter) const override;
};

} // namespace engine
