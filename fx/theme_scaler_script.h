#pragma once
// ThemeScalerScript scales the font size of the text on its object with the screen's aspect
// ratio, every frame: the authored size is the size on a square screen, 16:9 landscape shows it
// about 1.78 times as large, and nothing narrower than 9:10 goes below 0.9 times.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

class ThemeScalerScript : public engine::Component {
public:
    // Off: the component does nothing, even on an object with a text.
    bool isText = false;

protected:
    void start() override;
    void update() override;

private:
    engine::Ref<engine::Text> text_;
    float baseFontSize = 0;
};
