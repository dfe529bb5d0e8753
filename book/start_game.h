#pragma once
// StartGame: the start button's action, through the scene's fade loader.

#include "engine/core/component.h"

class StartGame : public engine::Component {
public:
    void StartBook();
};
