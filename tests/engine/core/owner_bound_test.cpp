/*
 * Checks that a callback tied to an owner stops running once that owner is gone, whether the owner
 * is a component or a plain object holding a Lifetime. Two tests let a screen ask a fake server
 * for text and differ in whether its scene is left before the answer comes. The screen reports
 * through static fields, which can still be read after it is destroyed. The other tests call
 * owner-bound listeners and functions directly, before and after the owner ends.
 */
#include "engine/core/owner_bound.h"

#include "engine/services/service_modules.h"
#include "engine/ui/action_list.h"
#include "support/engine_fixture.h"
#include "support/fake_server.h"

using namespace engine;

namespace {

// A screen that asks the server for something and keeps the answer in itself, as screens do.
class AskingScreen : public Component {
public:
    static inline std::string url;
    static inline int answers = 0;
    // Shared with the test, so it can wait for an answer whose screen no longer exists.
    static inline std::shared_ptr<HttpRequest> request;
    std::string answer;

protected:
    void start() override
    {
        request = Engine::current().module<HttpModule>().client().get(url, bound_to(*this, [this](const HttpRequest& r) {
            answer = r.text(); // would write into freed memory once the screen is gone
            ++answers;
        }));
    }
};

class OwnerBoundTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        server.on("/profile", {.status = 200, .body = "Sara"});
        AskingScreen::url = server.url("/profile");
        AskingScreen::answers = 0;
        AskingScreen::request.reset();
        eng().register_scene("profile", [](Scene&) { create_object("Profile").add_component<AskingScreen>(); });
        eng().register_scene("menu", [](Scene&) { create_object("Menu"); });
    }
    void TearDown() override
    {
        // As a static it would otherwise keep the request alive past the end of the test.
        AskingScreen::request.reset();
        EngineTest::TearDown();
    }
    // Runs frames until the request is answered.
    void until_answered()
    {
        // The limit of 500 rounds turns a lost answer into a failed check instead of an endless
        // loop. The request is dereferenced here, so the screen must have started first.
        for (int i = 0; i < 500 && !AskingScreen::request->is_done(); ++i) {
            eng().module<HttpModule>().client().wait(std::chrono::milliseconds(10));
            frames(1);
        }
        ASSERT_TRUE(AskingScreen::request->is_done());
    }
    test_support::FakeServer server;
};

TEST_F(OwnerBoundTest, AnswerAfterTheScreenIsLeftIsDropped)
{
    eng().load_scene("profile");
    frames(1); // the scene is built; its start sends the request
    ASSERT_TRUE(AskingScreen::request);
    eng().load_scene("menu"); // Back, with the request in flight
    frames(1);
    EXPECT_EQ(find_object("Profile"), nullptr);
    until_answered();
    // The request did finish, with status 200, so a count of zero answers means the callback was
    // dropped and not merely still due.
    EXPECT_EQ(AskingScreen::request->status(), 200);
    EXPECT_EQ(server.request_count(), 1u);
    EXPECT_EQ(AskingScreen::answers, 0);
}

TEST_F(OwnerBoundTest, AnswerWhileTheScreenStaysArrives)
{
    eng().load_scene("profile");
    frames(1);
    until_answered();
    EXPECT_EQ(AskingScreen::answers, 1);
    auto* screen = find_object("Profile")->get_component<AskingScreen>();
    EXPECT_EQ(screen->answer, "Sara");
}

TEST_F(OwnerBoundTest, ListenersEndWithTheirOwner)
{
    struct Row : Component {};
    Object& row = create_object("row");
    Row& owner = row.add_component<Row>();
    ActionList<int> on_change;
    std::vector<std::string> heard;
    on_change.bind([&](int v) { heard.push_back("authored " + std::to_string(v)); });
    on_change.add(owner, [&](int v) { heard.push_back("row " + std::to_string(v)); });
    on_change.add([&](int v) { heard.push_back("free " + std::to_string(v)); });

    on_change.invoke("change", 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"authored 1", "row 1", "free 1"}));
    EXPECT_EQ(on_change.size(), 3u);

    destroy(row);
    // The frame lets the destruction complete before the list is used again.
    frames(1);
    heard.clear();
    on_change.invoke("change", 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"authored 2", "free 2"}));
    // The ended listener is no longer counted either: the size goes from 3 to 2.
    EXPECT_EQ(on_change.size(), 2u);
}

TEST_F(OwnerBoundTest, AStepOfTheOwnerRunsWithItsArgumentsUntilTheOwnerIsGone)
{
    struct Counter : Component {
        int total = 0;
        int add(int v) { return total += v; }
    };
    Object& o = create_object("counter");
    Counter& counter = o.add_component<Counter>();
    // The wrapper calls the member on the owner and passes the argument and result through, so
    // add(2) gives 2 and add(3) then gives 2 + 3 = 5.
    std::function<int(int)> add = bound_to(counter, &Counter::add);
    EXPECT_EQ(add(2), 2);
    EXPECT_EQ(add(3), 5);

    destroy(o);
    frames(1);
    // Had the step run, it would have returned 5 + 4 = 9.
    EXPECT_EQ(add(4), 0); // skipped: the value's default
}

TEST(Lifetime, PlainOwnersEndTheirCallbacksWhenDestroyed)
{
    std::function<int(int)> doubled;
    std::function<void()> noted;
    int notes = 0;
    {
        // The inner block destroys cache while both wrappers live on outside it. The first holds a
        // reference to cache, so a later call must not reach its body.
        struct Cache {
            Lifetime lifetime;
            int factor = 2;
        } cache;
        doubled = bound_to(cache.lifetime, [&cache](int v) { return v * cache.factor; });
        noted = bound_to(cache.lifetime, [&notes] { ++notes; });
        EXPECT_EQ(doubled(21), 42);
        noted();
    }
    EXPECT_EQ(doubled(21), 0); // skipped: the value's default
    noted();
    EXPECT_EQ(notes, 1);
}

} // namespace
