#pragma once
// ProgressScript: a loading sign that turns 5 degrees clockwise every frame.

#include "engine/core/component.h"

class ProgressScript : public engine::Component {
protected:
    void update() override;
};
