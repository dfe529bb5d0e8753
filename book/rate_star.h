#pragma once
// RateStar: one star button of a rating pane; its filled picture is the child "Image".

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}
class GiveStarPane;

class RateStar : public engine::Component {
public:
    engine::Ref<GiveStarPane> panel;
    engine::Ref<engine::Object> starImage;

    void OnStarCLick();

protected:
    void awake() override;
};
