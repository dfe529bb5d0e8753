#include "engine/ui/camera.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

class DrawListSource : public FrameSource {
public:
    explicit DrawListSource(std::vector<DrawItem> items) : items_(std::move(items)) {}
    void paint_frame(Painter& painter) override { UiSystem::paint(items_, painter); }

private:
    std::vector<DrawItem> items_;
};

} // namespace

PicturePtr Camera::render() const
{
    Engine& e = Engine::current();
    std::vector<Object*> roots;
    for (const Ref<Canvas>& c : canvases)
        if (Canvas* canvas = c.get())
            roots.push_back(&canvas->object());
    for (Object* r : roots)
        rebuild_layout(*r, size);
    DrawListSource source(UiSystem::draw_list_of(roots));
    PicturePtr picture = e.module<Renderer>().render_offscreen(source, size, background);
    for (Object* r : roots)
        rebuild_layout(*r, e.screen_size());
    return picture;
}

} // namespace engine
