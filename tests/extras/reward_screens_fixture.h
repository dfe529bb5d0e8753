#pragma once
// The reward and link screens on a started platform that talks to the fake server: the app's
// own language files (English unless a test picks another), the shapers, the shell's overlay and
// the extras' scenes registered, the fixture user served, links recorded instead of opened, and
// the device's clock fixed at 30 December 2026, 10:00.

#include <chrono>
#include <string>
#include <vector>

#include "core/core_services.h"
#include "core/zomiq_core.h"
#include "engine/core/object.h"
#include "engine/services/dates.h"
#include "engine/services/links.h"
#include "engine/services/prefs.h"
#include "engine/ui/text.h"
#include "extras/reward_scenes.h"
#include "shell/message_canvas_controller.h"
#include "shell/shell_scenes.h"
#include "support/platform_server_fixture.h"
#include "support/shown_dialogs.h"
#include "text/text_shaper_hooks.h"

class RewardScreensTest : public PlatformServerTest {
protected:
    RewardScreensTest()
    {
        engine::set_local_clock([] { return *engine::make_local_time(2026, 12, 30, 10); });
        engine::set_link_opener([this](const std::string& url) {
            links.push_back(url);
            return engine::Status(engine::Ok{});
        });
        ZomiqCore& core = ZomiqCore::get();
        use_shipped_languages();
        engine_->set_screen_size({540, 960});
        register_shell_scenes(*engine_);
        register_reward_scenes(*engine_);
        engine_->register_scene("start", [](engine::Scene&) { engine::create_object("StartScreen"); });
        core.mainCanvasCreated = false;
        Zomiq::EnsureMainCanvas();
        test_support::serve_fixture_user(server, BuiltInKeys::get().SecretKey);
    }

    void frames(int n, double dt = 1.0 / 60)
    {
        for (int i = 0; i < n; ++i)
            engine_->step(dt);
    }
    // Runs `seconds` of game time in frames of `dt`, letting requests in flight move on.
    void run_for(double seconds, double dt = 1.0 / 60)
    {
        engine::HttpClient& client = engine_->module<engine::HttpModule>().client();
        const double end = engine_->clock().time() + seconds - dt / 2;
        while (engine_->clock().time() < end) {
            engine_->step(dt);
            if (client.in_flight() > 0)
                client.wait(std::chrono::milliseconds(20));
        }
    }
    void open(const std::string& scene)
    {
        engine_->load_scene(scene);
        frames(2);
    }
    template <class T>
    T& controller()
    {
        return *engine_->find_object("Canvas")->get_component<T>();
    }
    // The messages of the dialogs shown and waiting, head first.
    std::vector<std::string> dialogs() const { return test_support::shown_dialogs(); }
    MessageCanvasController* dialog() const
    {
        const ZomiqCore& core = ZomiqCore::get();
        return core.isDialogShown && core.messageAlert ? core.messageAlert->get_component<MessageCanvasController>()
                                                       : nullptr;
    }

    std::vector<std::string> links;
};
