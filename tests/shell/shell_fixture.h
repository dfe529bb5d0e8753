#pragma once
// The platform with its real shell on a running engine: a fresh core per test with a real
// preferences store, the app's own content (language files, pictures, sounds), the shapers and
// the shell's templates and plain screens registered, plus a "start" scene to go back to.

#include <string>

#include "core/built_in_keys.h"
#include "core/core_services.h"
#include "core/from_zomiq.h"
#include "core/platform_reset.h"
#include "core/safe_var.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/object.h"
#include "engine/services/prefs.h"
#include "shell/shell_scenes.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"
#include "text/text_shaper_hooks.h"

class ShellTest : public EngineTest {
protected:
    void SetUp() override
    {
        ResetPlatformState();
        BuiltInKeys::get().SF = "Ab3dEf9!";
        CoreServices& services = CoreServices::get();
        services.prefs = &store;
        services.content_dir = STORYBOOK_CONTENT_DIR;
        services.quit = [] {};
        SafeVar::RND().seed(1234);
        install_text_shapers();
        EngineTest::SetUp();
        register_shell_scenes(eng());
        eng().register_scene("start", [](engine::Scene&) { engine::create_object("StartScreen"); });
        eng().load_scene("start");
        frames(1);
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        ResetPlatformState();
    }

    ZomiqCore& core() { return ZomiqCore::get(); }
    bool canvas_shown() { return core().mainCanvas && core().mainCanvas->active_self(); }
    // A child of the overlay canvas by its path of names.
    engine::Object* overlay(const std::string& path) { return core().mainCanvas->find_child(path); }
    // Runs frames until `seconds` of real time have passed.
    void run_for(double seconds, double dt = 1.0 / 60.0)
    {
        frames(static_cast<int>(seconds / dt + 0.5), dt);
    }

    test_support::TempDir dir;
    engine::PrefsStore store{dir / "prefs.db"};
};
