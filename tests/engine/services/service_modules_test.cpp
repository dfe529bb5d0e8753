/*
 * Awaits an HTTP request inside a routine and checks that stepping frames resumes it with the
 * response body.
 */
#include "engine/services/service_modules.h"

#include "support/engine_fixture.h"
#include "support/fake_server.h"

using namespace engine;

namespace {

class ServiceModulesTest : public EngineTest {};

// A routine awaits a real request to the loopback server; the frame loop alone moves it on.
TEST_F(ServiceModulesTest, RoutineAwaitsRequestPolledByTheFrame)
{
    test_support::FakeServer server;
    server.on("/general/ping", {.status = 200, .body = "pong"});
    struct Host : Component {};
    auto& host = create_object("host").add_component<Host>();
    std::string answer;
    // The URL is taken by value so the coroutine frame keeps its own copy; `out` is a reference,
    // so `answer` has to outlive the routine.
    auto fetch = [](std::string url, std::string& out) -> Routine {
        auto request = Engine::current().module<HttpModule>().client().get(url);
        co_await request;
        out = request->text();
    };
    host.start_routine(fetch(server.url("/general/ping"), answer));
    // The 500-pass bound makes a request that never finishes fail the comparison instead of
    // hanging the test.
    for (int i = 0; i < 500 && answer.empty(); ++i) {
        Engine::current().module<HttpModule>().client().wait(std::chrono::milliseconds(10));
        frames(1);
    }
    EXPECT_EQ(answer, "pong");
}

} // namespace
