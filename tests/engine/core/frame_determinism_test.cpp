// The whole frame repeats: the same scene, run twice for the same frames with one seed, draws
// the same pixels and leaves every object in the same place.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/tween/motion_tweens.h"
#include "engine/tween/property_tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

using namespace engine;

namespace {

// Wanders in random steps and now and then drops a shaking square at a random place.
class Wanderer : public Component {
protected:
    void start() override { start_routine(drop_squares()); }
    void update() override
    {
        Vec2 p = transform().anchored_position();
        Random& r = Engine::current().random();
        transform().set_anchored_position({p.x + r.range(-3.0f, 3.0f), p.y + r.range(-3.0f, 3.0f)});
    }
    Routine drop_squares()
    {
        for (;;) {
            co_await WaitSeconds{0.25};
            Random& r = Engine::current().random();
            Object& square = create_object("Square", object().parent());
            square.transform().set_size_delta({static_cast<float>(r.range(8, 40)), static_cast<float>(r.range(8, 40))});
            square.transform().set_anchored_position({r.range(-120.0f, 120.0f), r.range(-220.0f, 220.0f)});
            square.add_component<Image>().set_color({r.value(), r.value(), r.value(), 1});
            shake_position(square.transform(), 0.5f, {20, 20, 0});
            tween_local_rotation(square.transform(), {0, 0, r.range(0.0f, 360.0f)}, 0.8f);
            if (r.value() < 0.3f)
                destroy(square, 1.0);
        }
    }
};

struct Recording {
    std::vector<std::uint64_t> frame_hashes;
    std::vector<std::string> transforms;
};

std::uint64_t fnv1a(const std::vector<std::uint8_t>& bytes)
{
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

void describe(Object& o, std::vector<std::string>& out)
{
    Vec3 p = o.transform().position();
    Vec3 e = o.transform().euler_angles();
    out.push_back(o.name() + " " + std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(e.z));
    for (std::size_t i = 0; i < o.child_count(); ++i)
        describe(*o.child(i), out);
}

Recording run_scene(std::uint64_t seed, int frames)
{
    EngineConfig config;
    config.seed = seed;
    config.screen_size = {270, 480};
    Engine e(config);
    Renderer& renderer = e.module<Renderer>();
    renderer.drawing_enabled = false; // the checkpoints below draw their frame themselves
    e.register_scene("field", [](Scene&) {
        Object& canvas = create_object("Canvas");
        canvas.add_component<Canvas>();
        Object& back = create_object("Back", &canvas);
        back.transform().stretch_to_parent();
        back.add_component<Image>().set_color({0.98f, 0.96f, 0.93f, 1});
        for (int i = 0; i < 3; ++i) {
            Object& w = create_object("Wanderer" + std::to_string(i), &canvas);
            w.transform().set_size_delta({30, 30});
            w.add_component<Image>().set_color({0.2f, 0.4f, 0.8f, 1});
            w.add_component<Wanderer>();
        }
    });
    e.load_scene("field");
    Recording run;
    for (int f = 0; f < frames; ++f) {
        e.step(1.0 / 60);
        if (f % 15 == 14)
            run.frame_hashes.push_back(fnv1a(renderer.capture()->rgb_bytes()));
    }
    for (std::size_t i = 0; i < e.active_scene().root_count(); ++i)
        describe(*e.active_scene().root(i), run.transforms);
    return run;
}

TEST(FrameDeterminism, SameSeedSamePixelsAndTransforms)
{
    constexpr int kFrames = 120;
    Recording first = run_scene(77, kFrames);
    Recording second = run_scene(77, kFrames);
    ASSERT_EQ(first.frame_hashes.size(), 8u);
    EXPECT_EQ(first.frame_hashes, second.frame_hashes);
    EXPECT_GT(first.transforms.size(), 10u); // squares were dropped
    EXPECT_EQ(first.transforms, second.transforms);

    // The check can fail: another seed gives another run.
    Recording other = run_scene(78, kFrames);
    EXPECT_NE(first.frame_hashes, other.frame_hashes);
    EXPECT_NE(first.transforms, other.transforms);
}

} // namespace
