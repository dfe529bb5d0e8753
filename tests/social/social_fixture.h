#pragma once
// The friends and messages screens on a running engine with the real shell, talking to the fake
// server on the loopback, which answers as the fixture user's platform would.

#include <string>

#include "core/request_names.h"
#include "engine/core/utf.h"
#include "engine/services/service_modules.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "net/server_protocol.h"
#include "shell/message_canvas_controller.h"
#include "support/shown_rows.h"
#include "shell/shell_fixture.h"
#include "social/social_message_scenes.h"
#include "support/fake_server.h"
#include "support/platform_fixtures.h"

// A scripted answer: an envelope text answered with 200, or a whole reply.
struct Answer {
    Answer(std::string body) : reply{.body = std::move(body)} {}
    Answer(test_support::FakeReply r) : reply(std::move(r)) {}
    test_support::FakeReply reply;
};

class SocialScreenTest : public ShellTest {
protected:
    // Picks the shipped language with this code.
    void use_language(const std::string& code)
    {
        const auto& langs = Zomiq::GetLanguages();
        for (std::size_t i = 0; i < langs.size(); ++i)
            if (langs[i].language.lang_code == code)
                Zomiq::SetLang(static_cast<int>(i));
        ASSERT_EQ(Zomiq::GetLangCode(), code);
    }
    template <class F>
    static void each_object(engine::Object& o, F&& visit)
    {
        visit(o);
        for (std::size_t i = 0; i < o.child_count(); ++i)
            if (engine::Object* c = o.child(i))
                each_object(*c, visit);
    }
    void SetUp() override
    {
        ShellTest::SetUp();
        register_social_message_scenes(eng());
        InstallServerProtocol();
        test_support::serve_fixture_user(server, BuiltInKeys::get().SecretKey);
        FromZomiq::get().URL = server.url();
        FromZomiq::get().ShowUserWallet = false;
        Zomiq::init();
        frames(2);
    }

    void log_in()
    {
        SafeVar::SetString(RequestNames::UserUsername, test_support::FixtureUser::username);
        SafeVar::SetString(RequestNames::UserPassword,
                           ZomiqCore::HashPassword(test_support::FixtureUser::password));
        SafeVar::SetString(RequestNames::LoginToken, test_support::FixtureUser::token);
    }

    // Loads a scene and runs its first frames.
    void open(const std::string& scene)
    {
        run_until([&] { return !core().isSceneSwitching; });
        eng().load_scene(scene);
        frames(2);
    }

    template <class F>
    bool run_until(F done, int max_frames = 2000)
    {
        engine::HttpClient& client = eng().module<engine::HttpModule>().client();
        for (int i = 0; i < max_frames; ++i) {
            frames(1);
            if (done())
                return true;
            client.wait(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Runs frames until nothing is in flight after at least `count` requests.
    bool settle(std::size_t count)
    {
        engine::HttpClient& client = eng().module<engine::HttpModule>().client();
        bool ok = run_until([&] { return server.request_count() >= count && client.in_flight() == 0; });
        frames(2);
        return ok;
    }

    template <class T>
    T& screen()
    {
        engine::Scene& scene = eng().active_scene();
        for (std::size_t i = 0; i < scene.root_count(); ++i)
            if (T* c = scene.root(i)->get_component<T>())
                return *c;
        throw std::runtime_error("screen component missing");
    }

    MessageCanvasController& dialog() { return *core().messageAlert->get_component<MessageCanvasController>(); }
    std::string dialog_text()
    {
        return Zomiq::IsDialogVisible() ? engine::to_utf8(dialog().MessageText->text()) : std::string();
    }
    // Presses the first button of the dialog showing and lets it close.
    void press_dialog_yes()
    {
        dialog().YesButton->click();
        frames(30);
    }
    // The dialog showing, as a language key's dialog text ("" for none).
    std::string dialog_of(const std::string& key) { return key.empty() ? "" : Zomiq::translate(key, 20); }
    // Presses the showing dialog's first button; the screen then leaves for `leaves_to`, or stays
    // on `stays_on` when that is empty.
    void press_dialog_and_expect(const std::string& leaves_to, const std::string& stays_on)
    {
        press_dialog_yes();
        if (!leaves_to.empty()) {
            EXPECT_TRUE(run_until([&] { return eng().active_scene_name() == leaves_to; }));
        } else {
            EXPECT_EQ(eng().active_scene_name(), stays_on);
        }
    }
    // Answers every queued dialog with its first answer, whether or not that button shows.
    void close_dialogs()
    {
        for (int i = 0; i < 20 && Zomiq::IsDialogVisible(); ++i) {
            dialog().OnYesClicked();
            frames(30);
        }
    }
    static std::string text_of(engine::Object* o)
    {
        auto* t = o ? o->get_component<engine::Text>() : nullptr;
        return t ? engine::to_utf8(t->text()) : std::string();
    }
    // The rows a list shows, in the order of their indices.
    static std::vector<engine::Object*> rows(engine::Object& content) { return shown_rows(content); }
    // The requests other than picture downloads, which run beside them in no set order.
    std::vector<test_support::RecordedRequest> calls() const
    {
        std::vector<test_support::RecordedRequest> out;
        for (auto& r : server.requests())
            if (r.path.rfind("/general/pic/", 0) != 0)
                out.push_back(r);
        return out;
    }
    // The user ids whose pictures were asked of the picture service at the avatar size, sorted
    // (downloads run side by side).
    std::vector<std::string> pictures_asked() const
    {
        const std::string prefix = "/general/pic/";
        const std::string suffix = "/1/512/512/png";
        std::vector<std::string> ids;
        for (const auto& r : server.requests())
            if (r.path.rfind(prefix, 0) == 0 && r.path.size() > prefix.size() + suffix.size()
                && r.path.compare(r.path.size() - suffix.size(), suffix.size(), suffix) == 0)
                ids.push_back(r.path.substr(prefix.size(), r.path.size() - prefix.size() - suffix.size()));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The user's own id as the cached user record holds it, as a sync answer would leave it.
    void remember_own_id(const std::string& id)
    {
        SafeVar::SetString(RequestNames::UserInfoSaved, R"({"user_data":{"id":")" + id + R"("}})");
    }
    std::size_t requests_to(const std::string& path) const
    {
        std::size_t n = 0;
        for (const auto& r : server.requests())
            if (r.path == path)
                ++n;
        return n;
    }

    test_support::FakeServer server;
};
