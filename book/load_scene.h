#pragma once
// loadScene: a back button's action: the scene `name`, through the scene's fade loader.

#include <string>

#include "engine/core/component.h"

class loadScene : public engine::Component {
public:
    std::string name;

    void Back();
};
