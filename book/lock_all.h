#pragma once
// lockAll: a development aid that locks the books named "unlock0" to "unlock9" again on the
// Escape (Back) key, from the next menu visit on. The shipped menu does not carry it.

#include "engine/core/component.h"

class lockAll : public engine::Component {
protected:
    void update() override;
};
