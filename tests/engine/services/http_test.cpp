/*
 * Exercises the HTTP client against local fake servers: what goes out on the wire, how answers and
 * failures are reported, and how long requests and their callbacks live. The client makes progress
 * when it is polled, so tests start a request, step the client through a helper and then look at
 * the shared request object and at what the server recorded. Several tests end a request, a
 * callback or the client itself at an awkward moment. The final ones check the fake server's port
 * and the percent encoding.
 */
#include "engine/services/http.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/services/late_library.h"
#include "support/fake_server.h"

namespace {

using namespace std::chrono_literals;
using engine::HttpFailure;
using engine::HttpRequest;
using test_support::FakeReply;
using test_support::FakeServer;

const std::string kPersian = "\xd8\xb9\xd9\x84\xdb\x8c \xd8\xb1\xd8\xb6\xd8\xa7\xdb\x8c\xdb\x8c"; // علی رضایی

// Steps the client as a frame loop would, until `finished` holds or about ten seconds passed.
void drive(engine::HttpClient& client, const std::function<bool()>& finished)
{
    // The condition is tested before each step, so work that is already finished is not polled
    // again.
    for (int i = 0; i < 1000 && !finished(); ++i) {
        client.wait(10ms);
        client.poll();
    }
}

// The common case of one request. The assertion returns from this helper only, so a time-out is
// reported but the test goes on.
void drive(engine::HttpClient& client, const std::shared_ptr<HttpRequest>& request)
{
    drive(client, [&] { return request->is_done(); });
    ASSERT_TRUE(request->is_done()) << request->url();
}

class HttpTest : public test_support::FakeServerTest {
protected:
    engine::HttpClient client;
};

TEST_F(HttpTest, FormPostSendsFieldsInOrderWithUtf8Values)
{
    server.on("/users/login", {200, "{\"result\":\"OK\"}"});
    // The field b appears twice with others between, and the fields are not in alphabetical order;
    // a map on the way would lose a value or sort them. The value of a holds the characters that
    // have a meaning of their own in a form body.
    const engine::FormFields fields = {
        {"hash", "0cc175b9c0f1b6a831c399e269772661"},
        {"user", kPersian},
        {"b", "1"},
        {"a", "x y&z=1+2%"},
        {"empty", ""},
        {"b", "again"},
    };
    auto request = client.post_form(server.url("/users/login"), fields);
    // Starting a request returns without waiting for the answer.
    EXPECT_FALSE(request->is_done());
    drive(client, request);

    EXPECT_FALSE(request->failed());
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->text(), "{\"result\":\"OK\"}");
    auto recorded = server.requests();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].method, "POST");
    EXPECT_EQ(recorded[0].path, "/users/login");
    EXPECT_EQ(recorded[0].content_type, "application/x-www-form-urlencoded");
    // The server decodes the body, so comparing the whole list checks encoding, order, repeats and
    // the empty value at once.
    EXPECT_EQ(recorded[0].form, fields);
}

TEST_F(HttpTest, EmptyFormIsStillAPost)
{
    auto request = client.post_form(server.url("/general/LeagueTopScore/1/10"), {});
    drive(client, request);
    auto recorded = server.requests();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].method, "POST");
    // With no fields there is no body to send, yet the method must not fall back to GET.
    EXPECT_TRUE(recorded[0].form.empty());
}

TEST_F(HttpTest, GetReturnsBytesExactly)
{
    // Every byte value from 0 to 255, sent twice; the zero byte would cut the body short if it
    // were handled as a C string.
    std::string all_bytes;
    for (int b = 0; b < 256; ++b)
        all_bytes += static_cast<char>(b);
    server.on("/general/pic/*", {200, all_bytes + all_bytes, "image/png"});
    auto request = client.get(server.url("/general/pic/12/1/512/512/png"));
    drive(client, request);

    ASSERT_FALSE(request->failed()) << request->error_text();
    ASSERT_EQ(request->bytes().size(), 512u);
    for (std::size_t i = 0; i < 512; ++i)
        ASSERT_EQ(request->bytes()[i], i % 256) << i;
    ASSERT_EQ(server.request_count(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
}

TEST_F(HttpTest, EncodedSegmentArrivesAsOneSegment)
{
    // Left unencoded, the slash would split the segment, the question mark would start a query and
    // the hash would drop the rest of the text.
    const std::string search = kPersian + "/?#&%";
    auto request = client.get(server.url("/general/searchFriend/" + engine::percent_encode_segment(search)));
    drive(client, request);
    ASSERT_EQ(server.request_count(), 1u);
    // The server decodes the path; everything after the prefix is the search text, whole.
    EXPECT_EQ(server.requests()[0].path, "/general/searchFriend/" + search);
}

TEST_F(HttpTest, ErrorStatusIsAnAnswerWithItsBody)
{
    server.on("/users/sync", {500, "server trouble"});
    auto request = client.post_form(server.url("/users/sync"), {{"a", "1"}});
    drive(client, request);
    EXPECT_FALSE(request->failed());
    // failure() tells about the transfer alone. An HTTP error code such as 500 is a completed
    // answer, so callers have to look at status() as well.
    EXPECT_EQ(request->failure(), HttpFailure::None);
    EXPECT_EQ(request->status(), 500);
    EXPECT_EQ(request->text(), "server trouble");
    EXPECT_TRUE(request->error_text().empty());
}

TEST_F(HttpTest, NetworkFailuresCarryTheirKind)
{
    int closed_port = 0;
    {
        // This server takes a free port and gives it up at the end of the block, which leaves a
        // port number where nothing listens.
        FakeServer gone;
        closed_port = gone.port();
    }
    // Only the time-out case waits for its budget; every other case has ample time, so a loaded
    // machine cannot turn a TLS failure into a time-out.
    server.on("/slow", {200, "late", "text/plain", 120s});
    // The connection is cut before the answer is complete, so the body must not be passed on as a
    // success.
    server.on("/cut", {200, "never arrives", "text/plain", 0ms, test_support::ReplyEnd::CloseAbruptly});
    FakeServer tls(FakeServer::Transport::TlsSelfSigned);
    tls.on("/", {200, "unverified"});

    engine::HttpSettings settings;
    settings.total_timeout = 60s;
    // Set before either client is built, so both have the limit; the 4096 bytes of "/big" exceed
    // it.
    settings.max_body_bytes = 1024;
    server.on("/big", {200, std::string(4096, 'x')});
    engine::HttpClient ample(settings);
    // Only the second client gets the short budget. The answer from "/slow" takes 120 seconds, far
    // beyond it, so the time-out is certain.
    settings.total_timeout = 3s;
    engine::HttpClient quick(settings);
    struct Case {
        const char* name;
        std::string url;
        HttpFailure expected;
        // Null selects the patient client; a case names another only when it needs one.
        engine::HttpClient* client = nullptr;
    };
    const std::vector<Case> cases = {
        {"refused", "http://127.0.0.1:" + std::to_string(closed_port) + "/", HttpFailure::Refused},
        {"timed out", server.url("/slow"), HttpFailure::TimedOut, &quick},
        {"closed mid-answer", server.url("/cut"), HttpFailure::Other},
        {"self-signed certificate", tls.url("/"), HttpFailure::Tls},
        {"TLS spoken to a plain server", "https://127.0.0.1:" + std::to_string(server.port()) + "/", HttpFailure::Tls},
        {"scheme not allowed", "file:///etc/passwd", HttpFailure::Other},
        {"answer over the size limit", server.url("/big"), HttpFailure::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::HttpClient& client_for_case = c.client ? *c.client : ample;
        auto request = client_for_case.get(c.url);
        drive(client_for_case, request);
        EXPECT_TRUE(request->failed());
        EXPECT_EQ(request->failure(), c.expected) << engine::to_string(request->failure()) << ": " << request->error_text();
        EXPECT_FALSE(request->error_text().empty());
        // Holds for "/big" and "/cut" too, where the server had an answer: a failed request shows
        // neither a status nor part of a body.
        EXPECT_EQ(request->status(), 0);
        EXPECT_TRUE(request->text().empty());
    }
    // The certificate is rejected during the handshake, before any request has been sent.
    EXPECT_EQ(tls.request_count(), 0u);
}

TEST_F(HttpTest, CallbacksRunOnceFromPollInCompletionOrder)
{
    server.on("/fast", {200, "fast"});
    server.on("/slow", {200, "slow", "text/plain", 150ms});
    std::vector<std::string> order;
    // The slow request is made first, so the order recorded shows completion and not creation. Its
    // returned handle is dropped, and the callback still has to run.
    client.get(server.url("/slow"), [&](const HttpRequest& r) { order.push_back(r.text()); });
    auto fast = client.get(server.url("/fast"), [&](const HttpRequest& r) {
        order.push_back(r.text());
        // The exception must neither leave poll() nor keep the slow request's callback from
        // running later.
        throw std::runtime_error("a broken callback");
    });
    EXPECT_TRUE(order.empty()); // nothing runs before the first poll
    engine::set_log_to_stderr(false);
    drive(client, [&] { return order.size() == 2; });
    engine::set_log_to_stderr(true);
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
    EXPECT_EQ(client.in_flight(), 0u);
    // Further polls must find nothing left to report, so no callback runs a second time.
    for (int i = 0; i < 3; ++i)
        client.poll();
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(HttpTest, CancelStopsARequestAndTheClientGoesOn)
{
    server.on("/slow", {200, "slow", "text/plain", 5s});
    server.on("/fast", {200, "fast"});
    bool slow_callback = false;
    auto slow = client.get(server.url("/slow"), [&](const HttpRequest&) { slow_callback = true; });
    // Waits until the server has received the request, so cancel() meets a transfer that is really
    // running.
    drive(client, [&] { return server.request_count() == 1; });
    slow->cancel();
    // Cancelling takes effect at once; no poll is needed before the request counts as done.
    EXPECT_TRUE(slow->is_done());
    EXPECT_EQ(slow->failure(), HttpFailure::Cancelled);
    slow->cancel(); // twice is harmless

    auto fast = client.get(server.url("/fast"));
    drive(client, fast);
    EXPECT_EQ(fast->text(), "fast");
    // Checked after the client has been polled for another request, so a callback merely postponed
    // by the cancel would have shown up by then.
    EXPECT_FALSE(slow_callback);
    EXPECT_EQ(client.in_flight(), 0u);
}

// Requests made while libcurl loads on its thread wait for the load rather than hold up the
// frame that made them; they start on the first poll after it, and one cancelled meanwhile
// never starts.
TEST_F(HttpTest, RequestsMadeWhileTheLibraryLoadsStartAfterIt)
{
    engine::load_http_in_background();
    // An earlier test in the same process may have loaded the library, and the waiting state
    // cannot be observed then.
    if (engine::http_library().ready())
        GTEST_SKIP() << "libcurl was loaded already in this process";
    server.on("/a", {200, "a"});
    bool cancelled_called = false;
    auto kept = client.get(server.url("/a"));
    auto cancelled = client.get(server.url("/a"), [&](const HttpRequest&) { cancelled_called = true; });
    // Making them did not wait for the load, which takes milliseconds.
    EXPECT_FALSE(engine::http_library().ready());
    // Requests still waiting for the library count as in flight, so code that waits for the client
    // to fall idle does not stop too early.
    EXPECT_EQ(client.in_flight(), 2u);
    cancelled->cancel();
    EXPECT_EQ(cancelled->failure(), HttpFailure::Cancelled);
    EXPECT_EQ(client.in_flight(), 1u);
    EXPECT_FALSE(kept->is_done());

    drive(client, kept);
    EXPECT_EQ(kept->text(), "a");
    // One request for two made: the cancelled one did not reach the server.
    EXPECT_EQ(server.request_count(), 1u);
    EXPECT_FALSE(cancelled_called);
    EXPECT_EQ(client.in_flight(), 0u);
}

TEST_F(HttpTest, DestroyingTheClientCancelsWhatIsInFlight)
{
    server.on("/slow", {200, "slow", "text/plain", 5s});
    bool called = false;
    // Declared outside the block so that the request outlives the client that made it.
    std::shared_ptr<HttpRequest> request;
    {
        engine::HttpClient doomed;
        request = doomed.get(server.url("/slow"), [&](const HttpRequest&) { called = true; });
        drive(doomed, [&] { return server.request_count() == 1; });
    }
    EXPECT_TRUE(request->is_done());
    EXPECT_EQ(request->failure(), HttpFailure::Cancelled);
    // The request must not reach back into its destroyed client.
    request->cancel(); // the client is gone; still harmless
    EXPECT_FALSE(called);
}

TEST_F(HttpTest, ClientDestroyedInsideItsOwnCallback)
{
    server.on("/a", {200, "a"});
    auto owned = std::make_unique<engine::HttpClient>();
    // The callback runs inside poll(), so the client is destroyed while one of its own methods is
    // on the stack; poll() must not touch its members after that.
    auto request = owned->get(server.url("/a"), [&](const HttpRequest&) { owned.reset(); });
    // The shared helper keeps a reference to the client, which would dangle here, so this loop
    // checks the pointer before each step.
    for (int i = 0; i < 1000 && owned; ++i) {
        owned->wait(10ms);
        owned->poll();
    }
    EXPECT_FALSE(owned);
    // The caller's shared pointer keeps the answer readable after the client is gone.
    EXPECT_EQ(request->text(), "a");
}

// Work on an answer off the main thread counts as in flight until its token ends, on any
// thread, beside a transfer still running; the client may go first.
TEST_F(HttpTest, AnswerWorkCountsInFlightUntilItsTokenEnds)
{
    server.on("/slow", {200, "slow", "text/plain", 5s});
    auto slow = client.get(server.url("/slow"));
    std::shared_ptr<void> first = client.begin_answer_work();
    std::shared_ptr<void> second = client.begin_answer_work();
    // One transfer and two tokens make three.
    EXPECT_EQ(client.in_flight(), 3u);
    // The token is moved into the thread and ended there. Joining first makes sure that the lower
    // count can be seen on this thread.
    std::thread([token = std::move(first)]() mutable { token.reset(); }).join();
    EXPECT_EQ(client.in_flight(), 2u);
    slow->cancel();
    client.poll();
    // The transfer is cancelled and one token remains, so the two kinds of work are counted
    // independently.
    EXPECT_EQ(client.in_flight(), 1u);
    second.reset();
    EXPECT_EQ(client.in_flight(), 0u);
    // Nothing to wait for: returns at once (a client that waited here would hang the test).
    client.wait(std::chrono::hours(24));

    std::shared_ptr<void> outliving;
    {
        engine::HttpClient gone;
        outliving = gone.begin_answer_work();
    }
    // Ending a token after its client must not touch the destroyed object; the count has to live
    // somewhere that the token keeps alive.
    outliving.reset();
}

TEST_F(HttpTest, ARequestCanSetItsOwnTimeOut)
{
    server.on("/slow", {200, "late", "text/plain", 10s});
    server.on("/quick", {200, "soon"});
    // A copy of the client's settings, so changing the time-out here leaves the client's own value
    // alone.
    engine::HttpSettings impatient = client.settings();
    impatient.total_timeout = 500ms;

    auto slow = client.get(server.url("/slow"), {}, impatient);
    auto form = client.post_form(server.url("/slow"), {{"a", "1"}}, {}, impatient);
    // The client's own settings still hold for requests that do not give theirs.
    auto quick = client.get(server.url("/quick"));
    // All three run side by side, which shows that each request keeps its own budget: two give up
    // after 500 ms while the third ends normally.
    drive(client, [&] { return slow->is_done() && form->is_done() && quick->is_done(); });
    EXPECT_EQ(slow->failure(), HttpFailure::TimedOut);
    EXPECT_EQ(form->failure(), HttpFailure::TimedOut);
    EXPECT_EQ(quick->text(), "soon");
    EXPECT_EQ(client.settings().total_timeout, 30'000ms);
}

TEST(FakeServerPort, AFreePortIsReadBackAndNeverShared)
{
    FakeServer first;
    ASSERT_GT(first.port(), 0);
    // The constructor throws when its port is taken, so two tests running at once cannot end up
    // with each other's requests.
    EXPECT_THROW(FakeServer(FakeServer::Transport::Http, first.port()), std::runtime_error);
    // Nor does a socket that asks to share the port get it.
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    // Both sharing options are turned on for this socket. On Linux, SO_REUSEPORT shares a port
    // only when every socket bound to it has the option set, so the bind below must fail as long
    // as the fake server does not set it.
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port and address are stored in network byte order, hence the conversions.
    addr.sin_port = htons(static_cast<std::uint16_t>(first.port()));
    EXPECT_NE(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(sock);
}

TEST(PercentEncoding, SegmentsAndForms)
{
    struct Case {
        std::string text;
        std::string encoded;
    };
    // Letters, digits and the marks - _ . ~ pass unchanged; every other byte becomes a percent
    // sign and two capital hex digits, so a two-byte UTF-8 letter gives two groups. A space
    // becomes %20 and not a plus sign. The zero byte needs an explicit length to be part of the
    // text.
    const std::vector<Case> cases = {
        {"plain-Name_1.~", "plain-Name_1.~"},
        {"a b", "a%20b"},
        {"a/b?c#d&e=f+g%", "a%2Fb%3Fc%23d%26e%3Df%2Bg%25"},
        {"\xd8\xb9\xd9\x84\xdb\x8c", "%D8%B9%D9%84%DB%8C"},
        {std::string("\0", 1), "%00"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::percent_encode_segment(c.text), c.encoded) << c.text;
    // Names are encoded as well as values, the given order is kept, and an empty value still
    // writes its equals sign.
    EXPECT_EQ(engine::encode_form({{"b", "2"}, {"a b", "x&y"}, {"c", ""}}), "b=2&a%20b=x%26y&c=");
}

} // namespace
