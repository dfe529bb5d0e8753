// The whole frame repeats: the same scene, run twice for the same frames with one seed, draws
// the same pixels and leaves every object in the same place. A fingerprint of the run is also
// kept in this file, so a change of behaviour between two versions of the code is caught, not
// only a difference between two runs of one build.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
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
    // What the run did, without floats: the frames where the counts changed, its warnings and
    // where the tree ended.
    std::string trace;
};

template <class Bytes>
std::uint64_t fnv1a(const Bytes& bytes)
{
    std::uint64_t h = 1469598103934665603ull;
    for (auto b : bytes)
        h = (h ^ static_cast<std::uint8_t>(b)) * 1099511628211ull;
    return h;
}

// The tree with each object's depth, name, active flag and size. The sizes are whole numbers
// drawn from the random source, so they are exact; positions and angles are float sums and sines
// that another compiler or processor may round otherwise, so they stay out.
void outline(Object& o, int depth, std::string& out)
{
    Vec2 size = o.transform().size_delta();
    out += std::to_string(depth) + " " + o.name() + (o.active_self() ? " on " : " off ") +
           std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)) + "\n";
    for (std::size_t i = 0; i < o.child_count(); ++i)
        outline(*o.child(i), depth + 1, out);
}

std::size_t object_count(Object& o)
{
    std::size_t n = 1;
    for (std::size_t i = 0; i < o.child_count(); ++i)
        n += object_count(*o.child(i));
    return n;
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
    Recording run;
    // The warnings and errors the run writes are part of what it does.
    const int listener = add_log_listener([&](LogLevel level, std::string_view line) {
        if (level >= LogLevel::Warning)
            run.trace += "log " + std::to_string(e.clock().frame_count()) + ": " + std::string(line) + "\n";
    });
    e.load_scene("field");
    std::string last_counts;
    for (int f = 0; f < frames; ++f) {
        e.step(1.0 / 60);
        if (f % 15 == 14)
            run.frame_hashes.push_back(fnv1a(renderer.capture()->rgb_bytes()));
        // When the routines dropped squares, how long the tweens ran and when the deferred
        // destructions happened all show in these counts: objects, components, routines, tweens.
        std::size_t objects = 0;
        for (std::size_t i = 0; i < e.active_scene().root_count(); ++i)
            objects += object_count(*e.active_scene().root(i));
        std::string counts = std::to_string(objects) + " " + std::to_string(e.component_count()) + " " +
                             std::to_string(e.routine_count()) + " " + std::to_string(e.module<Tweens>().count());
        if (counts != last_counts)
            run.trace += "frame " + std::to_string(e.clock().frame_count()) + ": " + counts + "\n";
        last_counts = counts;
    }
    for (std::size_t i = 0; i < e.active_scene().root_count(); ++i) {
        describe(*e.active_scene().root(i), run.transforms);
        outline(*e.active_scene().root(i), 0, run.trace);
    }
    // How many numbers the run drew shows in the next one.
    run.trace += std::to_string(e.random().next_u64()) + "\n";
    remove_log_listener(listener);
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

    // The run as this version of the code makes it. The integer draws follow libstdc++'s
    // uniform_int_distribution, which g++ and clang both use here.
    constexpr std::uint64_t kRecordedFingerprint = 0x049f4901389a9a2full;
    const std::uint64_t fingerprint = fnv1a(first.trace);
    char got[24];
    std::snprintf(got, sizeof got, "0x%016llxull", static_cast<unsigned long long>(fingerprint));
    EXPECT_EQ(fingerprint, kRecordedFingerprint)
        << "The run no longer matches the one recorded: the frame order, routines, tweens, deferred "
           "destruction, random draws or log warnings differ. If that change is meant, set "
           "kRecordedFingerprint in tests/engine/core/frame_determinism_test.cpp to "
        << got << ". The run's trace:\n"
        << first.trace;
    EXPECT_EQ(second.trace, first.trace);

    // The check can fail: another seed gives another run.
    Recording other = run_scene(78, kFrames);
    EXPECT_NE(first.frame_hashes, other.frame_hashes);
    EXPECT_NE(first.transforms, other.transforms);
    EXPECT_NE(fnv1a(other.trace), fingerprint);
}

} // namespace
