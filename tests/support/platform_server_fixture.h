#pragma once
// A started platform talking to the fake server on the loopback: a fresh core (see
// core_fixture.h), a running engine on the virtual clock with a data folder, the request layer
// installed, the settings copied with the fake server as the root, and every log line captured.
// Frames run until a condition holds; between frames the test waits on the HTTP client, never
// on a clock.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/core_fixture.h"
#include "core/core_services.h"
#include "core/request_names.h"
#include "support/kept_toasts.h"
#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/files.h"
#include "engine/services/service_modules.h"
#include "net/server_protocol.h"
#include "support/fake_server.h"
#include "support/platform_fixtures.h"
#include "text/text_shaper_hooks.h"

class PlatformServerTest : public CoreTest {
protected:
    static constexpr const char* kDevToken = "dev-9f3";

    PlatformServerTest()
    {
        engine::EngineConfig config;
        config.seed = 1234;
        config.data_dir = dir / "data";
        (void)engine::make_folders(config.data_dir);
        engine_ = std::make_unique<engine::Engine>(config);
        listener_ = engine::add_log_listener([this](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
        engine::set_log_to_stderr(false);
        engine::set_log_level(engine::LogLevel::Debug);

        InstallServerProtocol();
        UpwardCalls::get().toasts = std::make_unique<KeptToasts>(toasts);
        FromZomiq::get().URL = server.url();
        ZomiqCore& core = ZomiqCore::get();
        core.copy_settings(FromZomiq::get());
        Zomiq::init();
        auto seed = std::make_shared<Result>();
        seed->result = "ERROR";
        seed->msg = "ConnectionError";
        core.latestResult = seed;
        SafeVar::SetString(RequestNames::DevToken, kDevToken);
    }
    ~PlatformServerTest() override
    {
        engine_.reset();
        engine::remove_log_listener(listener_);
        engine::set_log_level(engine::LogLevel::Info);
        engine::set_log_to_stderr(true);
    }

    // The shipped language files in every language, English chosen, and the shapers: screens
    // then show real texts in any language a test picks.
    void use_shipped_languages()
    {
        ZomiqCore& core = ZomiqCore::get();
        CoreServices::get().content_dir = STORYBOOK_CONTENT_DIR;
        for (std::size_t i = 0; i < kLanguageCodes.size(); ++i) {
            core.languageFiles[i].platform = load_text_resource(std::string(kPlatformLanguagePrefix) + kLanguageCodes[i]);
            core.languageFiles[i].game = load_text_resource(std::string(kGameLanguagePrefix) + kLanguageCodes[i]);
        }
        Zomiq::LoadLanguageFiles();
        Zomiq::SetLang(0);
        install_text_shapers();
    }

    // Saves the fixture user's credentials and login token, as a sync answer would.
    void log_in()
    {
        SafeVar::SetString(RequestNames::UserUsername, test_support::FixtureUser::username);
        SafeVar::SetString(RequestNames::UserPassword, ZomiqCore::HashPassword(test_support::FixtureUser::password));
        SafeVar::SetString(RequestNames::LoginToken, test_support::FixtureUser::token);
    }

    // Runs frames until `done` holds; false when it never did within the frames allowed.
    template <class F>
    bool run_until(F done, int max_frames = 2000)
    {
        engine::HttpClient& client = engine_->module<engine::HttpModule>().client();
        for (int i = 0; i < max_frames; ++i) {
            engine_->step(1.0 / 60.0);
            if (done())
                return true;
            client.wait(std::chrono::milliseconds(20));
            // A batch the store's thread commits is waited for as the network is.
            (void)store.wait_for_background(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Runs frames until the server has seen `count` requests and none is in flight.
    // A transfer can end after the frame's routines ran, so the routine awaiting it resumes a
    // frame later; two more frames let every callback of the finished requests run.
    bool run_until_answered(std::size_t count)
    {
        engine::HttpClient& client = engine_->module<engine::HttpModule>().client();
        if (!run_until([&] { return server.request_count() >= count && client.in_flight() == 0; }))
            return false;
        engine_->step(1.0 / 60.0);
        engine_->step(1.0 / 60.0);
        return true;
    }
    bool logged_containing(std::string_view part) const
    {
        for (const auto& line : logged)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    bool toasted(std::string_view text) const { return std::find(toasts.begin(), toasts.end(), text) != toasts.end(); }

    test_support::FakeServer server;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> logged;
    std::vector<std::string> toasts;
    int listener_ = 0;
};
