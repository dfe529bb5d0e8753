#pragma once
// PrevPageBtn: the book player's touch input. A touch that begins on the left half of the screen
// asks for the previous page, one on the right half for the next page. A touch that begins on a
// button is left to that button, so the pause button does not also turn the page.

#include "engine/core/component.h"

class PrevPageBtn : public engine::Component {
protected:
    void update() override;
};
