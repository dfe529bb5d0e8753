/*
 * Copies the parent's size and sets the panel's x from the parent's, on awake and again each
 * frame.
 */
#include "book/scene_loader_slider.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"

void SceneLoaderSlider::place()
{
    engine::Object* parent = object().parent();
    if (!parent)
        return;
    parentRect = parent->transform().rect();
    transform().set_size_delta({parentRect.width, parentRect.height});
    const int width = static_cast<int>(engine::Engine::current().screen_size().x);
    // Multiplied before halving: dir -1 on a screen 1081 wide gives -540, as the division cuts
    // towards zero.
    const int offset = (dir * width) / 2;
    engine::Vec3 p = transform().position();
    p.x = parent->transform().position().x + static_cast<float>(offset);
    transform().set_position(p);
}
