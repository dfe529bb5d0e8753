#pragma once
// SceneLoaderSlider: a panel the size of its parent resting half a screen width to one side of
// it (dir -1 left, +1 right, 0 centred), sized again every frame.

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"

class SceneLoaderSlider : public engine::Component {
public:
    int dir = 0;

protected:
    void awake() override { place(); }
    void update() override { place(); }

private:
    void place();
    engine::Rect parentRect;
};
