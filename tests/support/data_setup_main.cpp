// data_setup: prepares a data folder for looking at screens by hand, with the app's own code:
// a chosen language, and the fixture user logged in against a running fake_server.
//
//   build/tests/fake_server --port 8765 &
//   build/tests/data_setup --data-dir /tmp/d --language 1 --server http://127.0.0.1:8765
//   build/app/storybook --data-dir /tmp/d --server http://127.0.0.1:8765 --scene ZomiqFriends
//
// Languages are numbered as on the menu: 0 English, 1 Persian, 2 Turkish, 3 Arabic.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app_fonts.h"
#include "app/scenes.h"
#include "core/core_services.h"
#include "core/from_zomiq.h"
#include "core/startup_preferences.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/render/font_library.h"
#include "engine/services/files.h"
#include "engine/services/http.h"
#include "engine/services/service_modules.h"
#include "engine/services/prefs.h"
#include "net/server_protocol.h"
#include "support/platform_fixtures.h"
#include "text/text_shaper_hooks.h"

namespace {

int usage()
{
    std::fputs("usage: data_setup --data-dir DIR [--language N] [--server URL]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string dir, server;
    int language = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string opt = argv[i];
        if (opt == "--data-dir")
            dir = argv[i + 1];
        else if (opt == "--server")
            server = argv[i + 1];
        else if (opt == "--language")
            language = std::atoi(argv[i + 1]);
        else
            return usage();
    }
    if (dir.empty() || argc % 2 == 0)
        return usage();
    if (auto made = engine::make_folders(dir); !made) {
        std::fprintf(stderr, "data_setup: %s\n", made.error().message.c_str());
        return 1;
    }

    engine::PrefsStore prefs(std::filesystem::path(dir) / "prefs.sqlite");
    CoreServices::get().prefs = &prefs;
    CoreServices::get().content_dir = STORYBOOK_CONTENT_DIR;
    install_text_shapers();
    if (!server.empty())
        FromZomiq::get().URL = server;
    engine::EngineConfig config;
    config.data_dir = dir;
    engine::Engine e(config);
    register_app_fonts(e.module<engine::FontLibrary>());
    register_scenes(e);
    WriteServerPreferences();
    InstallServerProtocol();
    Zomiq::init();

    int code = 0;
    if (language >= 0) {
        Zomiq::SetLang(language);
        prefs.set_int("FirstTime", 1);
    }
    if (!server.empty()) {
        // As the log-in screen does: the credentials wait while a full sync carries them, and
        // an accepted answer stores them.
        ZomiqCore& core = ZomiqCore::get();
        core.pendingUsername = std::string(test_support::FixtureUser::username);
        core.pendingPassword = ZomiqCore::HashPassword(std::string(test_support::FixtureUser::password));
        bool done = false, failed = false;
        Zomiq::Sync([&](bool ok) { done = true, failed = !ok; }, true, false);
        engine::HttpClient& client = e.module<engine::HttpModule>().client();
        for (int i = 0; i < 600 && !done; ++i) {
            e.step(1.0 / 60);
            client.wait(std::chrono::milliseconds(20));
        }
        if (!done || failed) {
            std::fputs("data_setup: the log-in was not accepted\n", stderr);
            code = 1;
        } else {
            std::printf("logged in as %s\n", std::string(test_support::FixtureUser::username).c_str());
        }
    }
    CoreServices::get().prefs = nullptr;
    return code;
}
