#pragma once
// BtnLoadScene: a button that clicks, punches and, 0.3 s later, asks the platform's navigation
// for its scene (behind the doors when the platform's scene loader is on).

#include <string>

#include "engine/core/component.h"

class BtnLoadScene : public engine::Component {
public:
    void LoadScene(const std::string& sceneName);

private:
    engine::Routine LoadAfterDelay(std::string sceneName);
};
