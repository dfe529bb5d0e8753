#pragma once
// GiveStarPane: the rating pane of one lockable book. The user picks 1 to 5 stars and confirms:
// 5 stars go on to the book's link, fewer thank the user and unlock the book at once.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
}
class lockButton;

class GiveStarPane : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> StarsButtons;
    engine::Ref<engine::Button> setStar;
    int starCount = 0;
    engine::Ref<lockButton> targetBook;
    std::string msgCode;

    void ClickStar(int index);
    void SetStarAndClose();
    void Hide();
};
