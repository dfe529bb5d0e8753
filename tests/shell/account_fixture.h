#pragma once
// The shell on a running engine with the platform's server protocol installed and the fake
// platform server serving the fixture user. The platform is started with English chosen, so the
// account screens go straight to their work; between frames the test waits on the HTTP client,
// never on a clock.

#include <string>

#include "core/built_in_keys.h"
#include "core/request_names.h"
#include "engine/services/service_modules.h"
#include "net/server_protocol.h"
#include "engine/ui/input_field.h"
#include "shell/screen_texts.h"
#include "shell/shell_fixture.h"
#include "support/fake_server.h"
#include "support/platform_fixtures.h"

class AccountTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        FromZomiq::get().ShowUserWallet = false;
        test_support::serve_fixture_user(server, BuiltInKeys::get().SecretKey);
        InstallServerProtocol();
        FromZomiq::get().URL = server.url();
        before_platform_starts();
        Zomiq::init();
        Zomiq::SetLang(0);
        frames(1);
    }

    // Settings and hooks a test gives the platform before it starts.
    virtual void before_platform_starts() {}

    // The scene is the active one and the doors are open again.
    bool arrived(const std::string& scene)
    {
        return run_until([&] { return eng().active_scene_name() == scene && !core().isSceneSwitching; });
    }
    // Loads a scene through the doors and runs until it is the active one.
    void open(const std::string& scene)
    {
        Zomiq::LoadScene(scene);
        ASSERT_TRUE(arrived(scene))
            << "still in " << eng().active_scene_name() << (core().isSceneSwitching ? ", switching" : "");
    }
    // Runs frames until `done` holds; false when it never did within the frames allowed.
    template <class F>
    bool run_until(F done, int max_frames = 1500)
    {
        engine::HttpClient& client = eng().module<engine::HttpModule>().client();
        for (int i = 0; i < max_frames; ++i) {
            frames(1);
            if (done())
                return true;
            client.wait(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Runs until every request sent so far is answered and handled.
    bool settle()
    {
        engine::HttpClient& client = eng().module<engine::HttpModule>().client();
        const bool done = run_until([&] { return client.in_flight() == 0; });
        frames(2);
        return done;
    }
    void save_fixture_account()
    {
        SafeVar::SetString(RequestNames::UserUsername, test_support::FixtureUser::username);
        SafeVar::SetString(RequestNames::UserPassword, ZomiqCore::HashPassword(test_support::FixtureUser::password));
        SafeVar::SetString(RequestNames::LoginToken, test_support::FixtureUser::token);
    }
    std::size_t requests_to(std::string_view path) const
    {
        std::size_t n = 0;
        for (const auto& r : server.requests())
            if (r.path.rfind(path, 0) == 0)
                ++n;
        return n;
    }
    const test_support::RecordedRequest* last_request_to(std::string_view path) const
    {
        last_ = server.requests();
        for (auto it = last_.rbegin(); it != last_.rend(); ++it)
            if (it->path.rfind(path, 0) == 0)
                return &*it;
        return nullptr;
    }
    template <class T>
    T& screen()
    {
        engine::Object* root = engine::find_object("Canvas");
        T* ui = root ? root->get_component<T>() : nullptr;
        if (!ui)
            throw std::logic_error("the scene has no such controller");
        return *ui;
    }
    void type_into(engine::Object* panel, const std::string& field, const std::string& text)
    {
        auto* f = find_field(panel, field);
        if (!f)
            throw std::logic_error("no field " + field);
        f->set_text_utf8(text);
    }

    test_support::FakeServer server;
    mutable std::vector<test_support::RecordedRequest> last_;
};
