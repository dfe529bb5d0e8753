#pragma once
// A stand-in for the platform's web server in tests: a real HTTP server on 127.0.0.1 (a free
// port), answering by script and recording every request for assertions. It runs in a thread of
// its own, which only test support may do. Not a model of the real server's behaviour.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace httplib {
class Server;
}

namespace test_support {

enum class ReplyEnd {
    Normal,
    // The status line and headers go out, then the connection closes before the body.
    CloseAbruptly,
};

struct FakeReply {
    int status = 200;
    std::string body;
    std::string content_type = "text/plain; charset=utf-8";
    // How long the server waits before answering (a stopping server cuts it short).
    std::chrono::milliseconds delay{0};
    ReplyEnd end = ReplyEnd::Normal;
    // Sent besides Content-Type, e.g. {"Location", "http://elsewhere/"} with a 3xx status.
    std::vector<std::pair<std::string, std::string>> headers;
};

// A redirect: `status` (301, 302, 303, 307, 308) with Location set to `location`.
FakeReply redirect_reply(int status, std::string location);

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string content_type;
    std::string body;
    // The urlencoded form fields in the order they were sent, decoded.
    std::vector<std::pair<std::string, std::string>> form;
    // The request target as sent, before any percent-decoding (path and query).
    std::string target;

    // The value of the first field of that name; empty when absent.
    std::string field(std::string_view name) const;
};

class FakeServer {
public:
    enum class Transport {
        Http,
        // HTTPS with a freshly made self-signed certificate, which no client should accept.
        TlsSelfSigned,
    };

    // Port 0 (what tests use) picks a free port; port() reads back the one bound. A given port
    // that is in use throws: the listener never shares a port with another socket.
    explicit FakeServer(Transport transport = Transport::Http, int port = 0);
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" (or https) followed by `path`.
    std::string url(std::string_view path = "") const;

    // Answers every request to `path` with `reply` from now on. A path ending in '*' matches
    // every path that starts with the part before it; an exact path wins over a prefix.
    void on(std::string path, FakeReply reply);
    // Answers the next request to `path` with `reply`, ahead of the lasting script; replies
    // queued for one path are used in order.
    void once(std::string path, FakeReply reply);
    // Answers every request to exactly `path` with what `answer` makes of it, in place of a
    // lasting reply (queued replies still come first). It runs on the server's thread with the
    // script locked, so it must not call the server.
    using Answerer = std::function<FakeReply(const RecordedRequest&)>;
    void answer(std::string path, Answerer answer);

    std::vector<RecordedRequest> requests() const;
    std::size_t request_count() const;
    void clear_requests();
    // Sees every request as it is recorded, on the server's thread (the program prints them).
    void set_request_listener(std::function<void(const RecordedRequest&)> listener);

    // Stops accepting and waits for the server thread; also done by the destructor.
    void stop();

private:
    FakeReply reply_for(const RecordedRequest& request);
    void handle(RecordedRequest record, FakeReply& reply);

    struct TlsFiles;
    std::unique_ptr<TlsFiles> tls_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::string scheme_ = "http";
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable stopping_cv_;
    bool stopping_ = false;
    std::map<std::string, FakeReply> lasting_;
    std::map<std::string, Answerer> answerers_;
    std::map<std::string, std::deque<FakeReply>> queued_;
    std::vector<RecordedRequest> recorded_;
    std::function<void(const RecordedRequest&)> listener_;
};

// A fixture with a running server, stopped when the test ends.
class FakeServerTest : public testing::Test {
protected:
    FakeServer server;
};

// Decodes an application/x-www-form-urlencoded body into ordered pairs ('+' is a blank).
std::vector<std::pair<std::string, std::string>> decode_form(std::string_view body);

} // namespace test_support
