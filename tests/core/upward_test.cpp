/*
 * Checks how the core reaches code that sits above it. UpwardCalls holds optional objects for
 * toasts and scene changes: when one is registered the core calls it, and when the slot is null
 * the core does the work itself. The second test covers callbacks that belong to a screen and must
 * fall silent once that screen is destroyed. The fixture fills CoreServices before the engine
 * starts and resets the platform state around each test.
 */
#include "core/upward.h"

#include "core/core_services.h"
#include "core/platform_reset.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/services/prefs.h"
#include "support/engine_fixture.h"
#include "support/kept_toasts.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

class UpwardTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The reset comes before the assignments below so that it cannot undo them.
        ResetPlatformState();
        // The facade's navigation and toasts start the platform, which reads the store.
        CoreServices::get().prefs = &store;
        CoreServices::get().content_dir = dir / "content";
        EngineTest::SetUp();
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        ResetPlatformState();
    }

    // dir must stay above store: members are built in this order, and store needs the path. They
    // are destroyed in reverse, so store goes before its directory.
    test_support::TempDir dir;
    engine::PrefsStore store{dir / "prefs.db"};
};

// Notes the scene name and loads nothing. It keeps a reference to the caller's vector, which must
// therefore outlive it.
class CountedTransition : public SceneTransition {
public:
    explicit CountedTransition(std::vector<std::string>& asked) : asked_(asked) {}
    void LoadScene(const std::string& name) override { asked_.push_back(name); }

private:
    std::vector<std::string>& asked_;
};

TEST_F(UpwardTest, CoreCallsWhatRegisteredItselfElseItsStandIn)
{
    eng().register_scene("start", [](Scene&) { create_object("StartRoot"); });
    eng().register_scene("menu", [](Scene&) { create_object("MenuRoot"); });

    // Nothing registered: the toast is logged and the scene loads directly.
    Zomiq::Toast("saved", 2);
    Zomiq::LoadScene("start");
    frames(1);
    EXPECT_EQ(eng().active_scene_name(), "start");

    std::vector<std::string> shown, asked;
    UpwardCalls::get().toasts = std::make_unique<KeptToasts>(shown);
    UpwardCalls::get().scene_transition = std::make_unique<CountedTransition>(asked);
    Zomiq::Toast("welcome", 2);
    Zomiq::LoadScene("menu");
    frames(1);
    EXPECT_EQ(shown, std::vector<std::string>{"welcome"});
    EXPECT_EQ(asked, std::vector<std::string>{"menu"});
    // Still "start", because CountedTransition only took the name: the core did not also load
    // "menu" itself.
    EXPECT_EQ(eng().active_scene_name(), "start");

    // Drops the registered objects before the local vectors they report to go out of scope.
    UpwardCalls::reset();
    EXPECT_EQ(UpwardCalls::get().toasts, nullptr);
}

TEST_F(UpwardTest, FacadeCallbacksBoundToAScreenAreSkippedOnceItIsGone)
{
    struct Screen : Component {
        int successes = 0;
        std::string text;
    };
    Object& o = create_object("Screen");
    Screen& screen = o.add_component<Screen>();
    int calls = 0;
    // The lambda captures screen by reference, which dangles after destroy. Binding it to the
    // screen is what lets the dispatcher skip it then.
    SuccessCallback on_success = bound_to(screen, [&screen, &calls] { ++screen.successes, ++calls; });
    TextCallback on_text = bound_to(screen, [&screen, &calls](const std::string& t) { screen.text = t, ++calls; });
    SyncCallback on_sync = bound_to(screen, [&calls](bool) { ++calls; });

    ZomiqCore::InvokeSuccessCallback(on_success);
    ZomiqCore::InvokeTextCallback(on_text, "ok");
    EXPECT_EQ(screen.successes, 1);
    EXPECT_EQ(screen.text, "ok");

    destroy(o);
    frames(1);
    ZomiqCore::InvokeSuccessCallback(on_success);
    ZomiqCore::InvokeTextCallback(on_text, "late");
    ZomiqCore::InvokeSyncCallback(on_sync, true);
    // The two calls made before destroy are counted; the three made afterwards would have brought
    // this to 5.
    EXPECT_EQ(calls, 2);
}

} // namespace
