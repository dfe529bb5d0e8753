// Every picture of every screen is drawn from a source at least as large as it is shown: a
// shipped picture has twice the pixels it covers on the 540 x 960 layout, so it stays sharp on a
// window twice as large. Each screen is drawn on such a window (1080 x 1920), and a picture drawn
// there more than 1.1 times its source's size fails, with its scene and object named.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_fonts.h"
#include "app/scenes.h"
#include "core/core_services.h"
#include "core/from_zomiq.h"
#include "core/platform_reset.h"
#include "core/startup_preferences.h"
#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/font_library.h"
#include "engine/render/painter.h"
#include "engine/services/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "net/server_protocol.h"
#include "support/temp_dir.h"
#include "text/text_shaper_hooks.h"

namespace {

using namespace engine;

constexpr float kMostUpscale = 1.1f;

// Records how much larger than its source each picture is drawn.
class ScaleRecorder : public Painter {
public:
    struct Drawn {
        std::uint64_t picture = 0;
        float scale = 0; // drawn pixels over source pixels, along the larger of the two sides
        Vec2 size;       // drawn, in pixels
        Vec2 source;     // the part of the picture drawn, in pixels
    };
    std::vector<Drawn> drawn;

    void draw_quad(const PaintQuad& q) override
    {
        if (!q.picture)
            return;
        const Vec3 bl = q.to_world.transform_point({q.local.x, q.local.y, 0});
        const Vec3 br = q.to_world.transform_point({q.local.x + q.local.width, q.local.y, 0});
        const Vec3 tl = q.to_world.transform_point({q.local.x, q.local.y + q.local.height, 0});
        const float w = std::hypot(br.x - bl.x, br.y - bl.y), h = std::hypot(tl.x - bl.x, tl.y - bl.y);
        const float sw = std::fabs(q.uv.u1 - q.uv.u0) * q.picture->size().x, sh = std::fabs(q.uv.v1 - q.uv.v0) * q.picture->size().y;
        if (sw < 1 || sh < 1)
            return;
        drawn.push_back({q.picture->id(), std::max(w / sw, h / sh), {w, h}, {sw, sh}});
    }
    void draw_mesh(const PicturePtr&, std::span<const PaintVertex>, std::span<const int>, BlendMode) override {}
    void set_clip(const std::optional<Rect>&) override {}
};

// The shipped pictures on screen, by picture: the object that shows each.
void shown_pictures(const Object& o, const std::string& path, std::map<std::uint64_t, std::string>& out)
{
    const std::string here = path.empty() ? o.name() : path + "/" + o.name();
    if (auto* image = o.get_component<Image>(); image && image->sprite() && image->sprite()->picture()
        && image->type != ImageType::Sliced && image->sprite()->pixels_per_unit() == kContentPixelsPerUnit)
        out.emplace(image->sprite()->picture()->id(), here);
    for (std::size_t i = 0; i < o.child_count(); ++i)
        if (const Object* c = o.child(i))
            shown_pictures(*c, here, out);
}

struct CurrentFolder {
    std::filesystem::path before = std::filesystem::current_path();
    explicit CurrentFolder(const std::filesystem::path& to) { std::filesystem::current_path(to); }
    ~CurrentFolder() { std::filesystem::current_path(before); }
};

class PictureScaleTest : public testing::Test {
protected:
    // The screen as the app shows it, offline, once its entrances are over.
    std::string upscaled_pictures(const std::string& scene)
    {
        ResetPlatformState();
        // The app finds its content by the relative path it ships with.
        CurrentFolder root(std::filesystem::path(STORYBOOK_CONTENT_DIR).parent_path());
        test_support::TempDir dir;
        auto prefs = std::make_unique<PrefsStore>(dir.path() / "prefs.sqlite");
        CoreServices::get().prefs = prefs.get();
        CoreServices::get().content_dir = STORYBOOK_CONTENT_DIR;
        install_text_shapers();
        FromZomiq::get().URL = "http://127.0.0.1:9";
        EngineConfig config;
        config.screen_size = {1080, 1920};
        config.data_dir = dir.path();
        std::string found;
        {
            Engine e(config);
            register_app_fonts(e.module<FontLibrary>());
            register_scenes(e);
            WriteServerPreferences();
            InstallServerProtocol();
            Zomiq::init();
            Zomiq::SetLang(0);
            e.load_scene(scene);
            for (int i = 0; i < 180; ++i)
                e.step(1.0 / 60);
            std::map<std::uint64_t, std::string> shown;
            for (Scene* s : {&e.active_scene(), &e.persistent_scene()})
                for (std::size_t i = 0; i < s->root_count(); ++i)
                    if (const Object* root = s->root(i))
                        shown_pictures(*root, "", shown);
            ScaleRecorder recorder;
            e.module<UiSystem>().paint_frame(recorder);
            std::map<std::string, ScaleRecorder::Drawn> worst;
            for (const auto& d : recorder.drawn)
                if (auto it = shown.find(d.picture); it != shown.end() && d.scale > kMostUpscale && d.scale > worst[it->second].scale)
                    worst[it->second] = d;
            std::ostringstream out;
            for (const auto& [object, d] : worst)
                out << "  " << object << " drawn at " << d.size.x << " x " << d.size.y << " from " << d.source.x << " x "
                    << d.source.y << " pixels\n";
            found = out.str();
        }
        ResetPlatformState();
        return found;
    }
};

TEST_F(PictureScaleTest, NoScreenDrawsAPictureLargerThanItsSource)
{
    std::vector<std::string> scenes;
    {
        CurrentFolder root(std::filesystem::path(STORYBOOK_CONTENT_DIR).parent_path());
        scenes = scene_names();
    }
    ASSERT_GT(scenes.size(), 20u);
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        EXPECT_EQ(upscaled_pictures(scene), "");
    }
}

} // namespace
