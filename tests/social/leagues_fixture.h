#pragma once
// The leagues scenes on a started platform that talks to the fake server: the app's own language
// files (English chosen), the shapers, the shell's overlay and the social scenes registered, the
// fixture user served, and the device's clock fixed at 10 March 2026, 09:30.

#include <string>
#include <vector>

#include "core/core_services.h"
#include "engine/core/object.h"
#include "engine/services/dates.h"
#include "engine/ui/text.h"
#include "shell/message_canvas_controller.h"
#include "support/shown_rows.h"
#include "shell/shell_scenes.h"
#include "social/league_scenes.h"
#include "support/platform_server_fixture.h"
#include "support/shown_dialogs.h"
#include "text/text_shaper_hooks.h"

class LeaguesSceneTest : public PlatformServerTest {
protected:
    LeaguesSceneTest()
    {
        engine::set_local_clock([] { return *engine::make_local_time(2026, 3, 10, 9, 30); });
        ZomiqCore& core = ZomiqCore::get();
        use_shipped_languages();
        register_shell_scenes(*engine_);
        register_social_league_scenes(*engine_);
        core.mainCanvasCreated = false;
        Zomiq::EnsureMainCanvas();
        test_support::serve_fixture_user(server, BuiltInKeys::get().SecretKey);
    }

    // Loads a scene and runs frames until every request it sent is answered.
    void open(const std::string& scene)
    {
        engine_->load_scene(scene);
        engine_->step(1.0 / 60.0);
        engine::HttpClient& client = engine_->module<engine::HttpModule>().client();
        run_until([&] { return client.in_flight() == 0; });
        engine_->step(1.0 / 60.0);
    }
    template <class T>
    T& controller()
    {
        return *engine_->find_object("Canvas")->get_component<T>();
    }
    static std::string text(const engine::Ref<engine::Text>& t) { return t ? t->text_utf8() : "<none>"; }
    static std::string text(const engine::Object& o, const std::string& path)
    {
        const engine::Object* child = o.find_child(path);
        const auto* t = child ? child->get_component<engine::Text>() : nullptr;
        return t ? t->text_utf8() : "<none>";
    }
    // The messages of the dialogs shown and waiting, head first.
    std::vector<std::string> dialogs() const { return test_support::shown_dialogs(); }
    bool dialog_shown(const std::string& message) const
    {
        for (const auto& m : dialogs())
            if (m == message)
                return true;
        return false;
    }
    // Hints seen already, so that only the screen's own dialogs queue.
    void hints_seen()
    {
        store.set_int("LeagueMsg1", 1);
        store.set_int("LeagueMsg2", 1);
    }
};
