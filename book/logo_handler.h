#pragma once
// LogoHandler: hides its object when the platform's settings say its logo is not to be shown.

#include "engine/core/component.h"

class LogoHandler : public engine::Component {
protected:
    void update() override;
};
