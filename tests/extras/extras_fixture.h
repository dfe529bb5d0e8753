#pragma once
// A started platform on the loopback server with the extras' templates registered, the
// extras' process-wide values fresh, links recorded instead of opened, and a screen of two
// colours (red above, blue below) on a full-screen canvas, which a camera draws.

#include <string>
#include <vector>

#include "engine/services/links.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "extras/ad_canvas_controller.h"
#include "extras/extras_templates.h"
#include "extras/socila_follow.h"
#include "extras/zq_screen_shot.h"
#include "support/platform_server_fixture.h"

// A saved ad list of `count` ads, their store pages at https://store.example.com/game<i>.
inline std::string ads_json(int count)
{
    std::string text = R"({"Ads":[)";
    for (int i = 0; i < count; ++i)
        text += std::string(i ? "," : "") + R"({"id":"3)" + std::to_string(i) +
                R"(","name":"","des":"","pic":"","version":"1","download_url":"https://store.example.com/game)" +
                std::to_string(i) + "\"}";
    return text + "]}";
}

class ExtrasTest : public PlatformServerTest {
protected:
    static constexpr engine::Color32 kTop{220, 40, 40, 255};
    static constexpr engine::Color32 kBottom{40, 60, 220, 255};

    ExtrasTest()
    {
        engine::set_link_opener([this](const std::string& url) {
            links.push_back(url);
            return engine::Status(engine::Ok{});
        });
        CoreServices::get().content_dir = STORYBOOK_CONTENT_DIR;
        register_extras_templates(*engine_);
        engine_->set_screen_size({540, 960});
        screen = &engine::create_object("Screen");
        auto& canvas = screen->add_component<engine::Canvas>();
        canvas.scale_mode = engine::CanvasScaleMode::ScaleWithScreenSize;
        canvas.reference_resolution = {540, 960};
        half("Top", {0, 0.5f}, {1, 1}, kTop);
        half("Bottom", {0, 0}, {1, 0.5f}, kBottom);
        camera->canvases.emplace_back(&canvas);
    }

    void frames(int n, double dt = 1.0 / 60)
    {
        for (int i = 0; i < n; ++i)
            engine_->step(dt);
    }

    engine::Ref<engine::Object> screen;
    std::shared_ptr<engine::Camera> camera = std::make_shared<engine::Camera>();
    std::vector<std::string> links;

private:
    void half(const char* name, engine::Vec2 min, engine::Vec2 max, engine::Color32 c)
    {
        engine::Object& o = engine::create_object(name, screen.get());
        o.transform().set_anchors(min, max);
        o.transform().set_size_delta({0, 0});
        o.add_component<engine::Image>().set_color(
            {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1});
    }
};
