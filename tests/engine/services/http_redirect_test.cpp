/*
 * Fixes which redirects the HTTP client may follow: a GET on the same scheme, host and port, up to
 * a limit, and no form post at all. Local fake servers send the redirects and record what reaches
 * them, so the tests judge by the requests that arrived as well as by the reported result. The
 * last test checks the origin comparison by itself.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/http.h"
#include "support/fake_server.h"
#include "support/log_capture.h"

namespace {

using namespace std::chrono_literals;
using engine::HttpFailure;
using engine::HttpRequest;
using test_support::FakeReply;
using test_support::FakeServer;
using test_support::redirect_reply;

constexpr int kRedirectCodes[] = {301, 302, 303, 307, 308};

// Alternates waiting and polling for up to about ten seconds. A failed ASSERT leaves only this
// helper, so the calling test still runs its own checks.
void drive(engine::HttpClient& client, const std::shared_ptr<HttpRequest>& request)
{
    for (int i = 0; i < 1000 && !request->is_done(); ++i) {
        client.wait(10ms);
        client.poll();
    }
    ASSERT_TRUE(request->is_done()) << request->url();
}

class HttpRedirectTest : public test_support::FakeServerTest {
protected:
    // Where a redirect must not take a request: another port, and the same listener under
    // another host name, so a followed redirect would be recorded by one of the two servers.
    FakeServer other;
    // The second target reaches the same listener, yet counts as foreign because the host is
    // compared by name and not by the address it resolves to.
    std::vector<std::pair<std::string, std::string>> elsewhere() const
    {
        return {
            {"another port", other.url("/taken")},
            {"another host name", "http://localhost:" + std::to_string(server.port()) + "/taken"},
        };
    }
    // Declared after the server above, so it is destroyed first and ends its transfers while both
    // servers still exist.
    engine::HttpClient client;
};

TEST_F(HttpRedirectTest, NoRequestIsRedirectedToAnotherPortOrHost)
{
    // Both servers would answer the target with 200, so a followed redirect would show up as a
    // success and not hide behind another network error.
    other.on("/taken", {200, "taken"});
    server.on("/taken", {200, "taken"});
    for (int code : kRedirectCodes) {
        for (const auto& [where, target] : elsewhere()) {
            for (bool form : {false, true}) {
                SCOPED_TRACE(std::to_string(code) + " to " + where + (form ? ", form" : ", GET"));
                // The counts are checked in each round, so requests from the rounds before must be
                // forgotten.
                server.clear_requests();
                other.clear_requests();
                server.once("/start", redirect_reply(code, target));
                test_support::LogCapture log;
                // The form carries a password and a token, the kind of fields that must not reach
                // another origin.
                auto request = form ? client.post_form(server.url("/start"), {{"password", "0a1b2c"}, {"token", "t-42"}})
                                    : client.get(server.url("/start"));
                drive(client, request);
                EXPECT_EQ(request->failure(), HttpFailure::Redirect) << request->error_text();
                // A refused redirect reports no status, although the server did answer with a 3xx
                // code.
                EXPECT_EQ(request->status(), 0);
                EXPECT_TRUE(request->text().empty());
                EXPECT_NE(request->error_text().find(target), std::string::npos) << request->error_text();
                // Exactly one line is logged for each refusal, so a second message from another
                // layer would fail this.
                ASSERT_EQ(log.lines.size(), 1u);
                EXPECT_NE(log.lines[0].find("refused"), std::string::npos) << log.lines[0];
                // One request here is the start itself. Following to the other host name would
                // make it two, and following to the other port would raise the count below.
                EXPECT_EQ(server.request_count(), 1u);
                EXPECT_EQ(other.request_count(), 0u);
            }
        }
    }
}

TEST_F(HttpRedirectTest, AGetFollowsRedirectsOnItsOwnOrigin)
{
    server.on("/new", {200, "moved here"});
    const std::string absolute = server.url("/new");
    for (int code : kRedirectCodes) {
        // Location may be a bare path, which is resolved against the address of the request, or a
        // full address; both lead to the same origin.
        for (const std::string& location : {std::string("/new"), absolute}) {
            SCOPED_TRACE(std::to_string(code) + " to " + location);
            server.clear_requests();
            server.once("/old", redirect_reply(code, location));
            auto request = client.get(server.url("/old"));
            drive(client, request);
            EXPECT_FALSE(request->failed()) << request->error_text();
            EXPECT_EQ(request->status(), 200);
            EXPECT_EQ(request->text(), "moved here");
            const auto requests = server.requests();
            // The original request and the followed one; the size is asserted because the next
            // lines read index 1.
            ASSERT_EQ(requests.size(), 2u);
            EXPECT_EQ(requests[1].method, "GET");
            EXPECT_EQ(requests[1].path, "/new");
        }
    }
}

TEST_F(HttpRedirectTest, AFormIsNotSentOnEvenToItsOwnOrigin)
{
    server.on("/new", {200, "moved here"});
    for (int code : kRedirectCodes) {
        SCOPED_TRACE(code);
        server.clear_requests();
        server.once("/form", redirect_reply(code, "/new"));
        test_support::LogCapture log;
        // HTTP asks for 307 and 308 to be repeated with the same method and body, so those codes
        // would send the password a second time; here they are refused like the others.
        auto request = client.post_form(server.url("/form"), {{"password", "typed"}});
        drive(client, request);
        EXPECT_EQ(request->failure(), HttpFailure::Redirect);
        EXPECT_EQ(server.request_count(), 1u);
    }
}

TEST_F(HttpRedirectTest, RedirectsStopAtTheLimit)
{
    server.on("/loop", redirect_reply(302, "/loop"));
    engine::HttpSettings settings;
    // With a limit of 2 the server sees the first request and two followed ones, three in all; the
    // third redirect answer then ends it as a failure.
    settings.max_redirects = 2;
    test_support::LogCapture log;
    auto request = client.get(server.url("/loop"), {}, settings);
    drive(client, request);
    EXPECT_EQ(request->failure(), HttpFailure::Redirect);
    EXPECT_NE(request->error_text().find("too many"), std::string::npos) << request->error_text();
    EXPECT_EQ(server.request_count(), 3u);

    // A redirect with no Location, or a 3xx that is not one, is an answer like any other.
    server.on("/bare", {302, "no location"});
    // 304 is in the 3xx range but tells of an unchanged resource and names no new place.
    server.on("/unchanged", {304, ""});
    for (const char* path : {"/bare", "/unchanged"}) {
        auto answer = client.get(server.url(path));
        drive(client, answer);
        EXPECT_FALSE(answer->failed()) << path << ": " << answer->error_text();
    }
}

TEST(SameOrigin, SchemeHostAndPortMustAllMatch)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/b?c=1", true},
        {"HTTP://Example.COM/a", "http://example.com:80/b", true},
        {"https://example.com/a", "https://example.com:443/b", true},
        {"https://example.com/a", "http://example.com/a", false},
        {"https://example.com:8443/a", "http://example.com:8443/a", false},
        {"http://127.0.0.1:8080/a", "http://127.0.0.1:8081/a", false},
        {"http://127.0.0.1:8080/a", "http://localhost:8080/a", false},
        {"http://127.0.0.1:8080/a", "http://127.0.0.2:8080/a", false},
        {"http://example.com/a", "http://example.com.evil.net/a", false},
        {"http://example.com/a", "http://example.com@evil.net/a", false},
        {"http://example.com/a", "ftp://example.com/a", false},
        {"http://example.com/a", "not a url", false},
        {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::same_origin(c.a, c.b), c.same) << c.a << " / " << c.b;
}

} // namespace
