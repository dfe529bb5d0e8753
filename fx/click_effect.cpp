#include "fx/click_effect.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "fx/motion_math.h"

namespace {

// Per frame, whatever the frame's length: an opaque ripple is gone after ten frames.
constexpr float kFadePerFrame = 0.1f;

} // namespace

void ClickEffect::start()
{
    image = get_component<engine::Image>();
    engine::destroy(object(), decay);
}

void ClickEffect::update()
{
    if (image)
        image->set_alpha(std::max(0.0f, image->alpha() - kFadePerFrame));
    transform().set_local_scale(uniform_scale(1 + elapsed * size));
    elapsed += game_frame_time();
}
