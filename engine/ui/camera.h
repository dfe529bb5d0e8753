#pragma once
// A camera, as this engine has it: a set of canvases drawn into an offscreen picture of the
// camera's own size, whatever the screen's size (a screenshot at 500 x 500 for sharing). While it
// draws, its root canvases are laid out for that size, then laid out for the screen again. Not a
// world-space view: there is no projection, and canvases outside the set are not drawn.

#include <vector>

#include "engine/core/ref.h"
#include "engine/render/picture.h"

namespace engine {

class Canvas;

class Camera {
public:
    std::vector<Ref<Canvas>> canvases;
    Vec2 size{500, 500};
    Color background = Color::clear();

    // The canvases as they stand now, drawn bottom first by sort order; nullptr if SDL cannot
    // draw. Canvases destroyed since they were added are skipped.
    PicturePtr render() const;
};

} // namespace engine
