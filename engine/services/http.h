#pragma once
// HTTP(S) requests over libcurl's multi interface, driven by the frame loop: the engine calls
// HttpClient::poll once per frame on the main thread, and answers and callbacks arrive there.
// No threads of our own. libcurl itself is loaded with the first request (or before, on a thread,
// when the program calls load_http_in_background(): a request made while that load runs starts on
// the first poll after it); without it every request fails.
// Not for uploads of files or streaming; every answer is held whole.
//
// Redirects (301, 302, 303, 307, 308 with a Location) are decided here, for every caller:
//
// | request   | Location on the same scheme, host and port | anywhere else        |
// |-----------|--------------------------------------------|----------------------|
// | GET       | followed, up to max_redirects              | refused              |
// | form POST | refused                                    | refused              |
//
// A form carries what the user holds or typed (password digests, tokens, typed passwords,
// messages), so it goes only to the address it was made for. A refused redirect fails the
// request with HttpFailure::Redirect; error_text() and the log say why.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class LateLibrary;
struct LateLoad;
// libcurl, loaded on first use (engine/services/late_library.h).
LateLibrary& http_library();
// libcurl's load on a thread (LateLibrary::load_in_turn), where its functions are looked up and
// its global set-up is done too; load_http_in_background starts it on a thread of its own.
LateLoad http_load();
void load_http_in_background();

// Why a request got no answer. An HTTP error status (404, 500...) is an answer, not a failure.
enum class HttpFailure {
    None,
    Refused,    // nothing listens there, or the host cannot be reached
    NameLookup, // the host name does not resolve
    TimedOut,   // the connect or the total time-out ran out
    Tls,        // handshake or certificate verification failed
    Cancelled,  // cancelled, or the client went away first
    Redirect,   // a redirect that is not followed (see the table above), or one too many
    Other,      // connection lost mid-answer, malformed address, answer too large...
};
const char* to_string(HttpFailure failure);

// Form fields in the order they are sent; names and values are UTF-8.
using FormFields = std::vector<std::pair<std::string, std::string>>;

struct HttpSettings {
    // Time to set up the connection (name lookup, TCP, TLS).
    std::chrono::milliseconds connect_timeout{10'000};
    // Time for the whole request, connection included.
    std::chrono::milliseconds total_timeout{30'000};
    // An answer longer than this fails (Other) rather than filling memory.
    std::size_t max_body_bytes = 64u << 20;
    // Same-origin redirects a GET follows; 0 refuses every redirect.
    int max_redirects = 5;
    // Sent as User-Agent when not empty; the app sets its own name here.
    std::string user_agent;
};

class HttpRequest;
// Runs in poll() when the request is done. A callback that captures a screen should be bound to
// it (engine::bound_to in engine/core/owner_bound.h), so that an answer arriving after the screen
// is gone is dropped.
using HttpCallback = std::function<void(const HttpRequest&)>;

class HttpRequest {
    struct Key {
        explicit Key() = default;
    };

public:
    // Made by HttpClient only.
    HttpRequest(Key, std::string url);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Routines wait on this: true once an answer arrived, the request failed or was cancelled.
    bool is_done() const { return done_; }
    // True when no answer arrived (see failure()). Meaningful once done.
    bool failed() const { return failure_ != HttpFailure::None; }
    HttpFailure failure() const { return failure_; }
    // libcurl's description of the failure; empty when there was none.
    const std::string& error_text() const { return error_text_; }
    // The answer's HTTP status, 0 without an answer.
    long status() const { return status_; }
    // The answer's body as received: as text, or as bytes for pictures.
    const std::string& text() const { return body_; }
    std::span<const std::uint8_t> bytes() const
    {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }
    const std::string& url() const { return url_; }

    // Stops the transfer now; the request reads as done with failure Cancelled and its callback
    // never runs. Does nothing once the request is done.
    void cancel();

private:
    friend class HttpClient;
    struct Transfer;

    std::string url_;
    bool done_ = false;
    HttpFailure failure_ = HttpFailure::None;
    std::string error_text_;
    long status_ = 0;
    std::string body_;
    HttpCallback on_done_;
    std::unique_ptr<Transfer> transfer_;
};

class HttpClient {
public:
    explicit HttpClient(HttpSettings settings = {});
    // Cancels every request still in flight (their callbacks do not run).
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // A form POST (application/x-www-form-urlencoded, fields in the given order). `settings`
    // replaces the client's settings for this request only (a longer time-out for an upload).
    std::shared_ptr<HttpRequest> post_form(std::string url, const FormFields& fields, HttpCallback on_done = {},
        std::optional<HttpSettings> settings = std::nullopt);
    // The same, with the form's body already encoded (encode_form), as when it was encoded off
    // the main thread.
    std::shared_ptr<HttpRequest> post_encoded_form(std::string url, std::string body, HttpCallback on_done = {},
        std::optional<HttpSettings> settings = std::nullopt);
    // A GET; the answer can be read as text or as bytes.
    std::shared_ptr<HttpRequest> get(
        std::string url, HttpCallback on_done = {}, std::optional<HttpSettings> settings = std::nullopt);

    // One step of every transfer, without blocking; completed requests become done and their
    // callbacks run here, in completion order. Call once per frame on the main thread.
    void poll();
    // Blocks until a transfer has something to do or `max` has passed. For loops that have no
    // frame pacing of their own (headless runs, tests); a windowed frame loop never needs it.
    void wait(std::chrono::milliseconds max);
    // Requests started and not yet done, and answers still being worked on off the main thread.
    std::size_t in_flight() const;
    // Work on an answer that goes on off the main thread (a long list read on a thread of its
    // own): it counts in in_flight() while the token lives, and wait() wakes when a token ends,
    // so whoever waits for the answers waits for it too. The token may be dropped on any thread.
    std::shared_ptr<void> begin_answer_work();
    const HttpSettings& settings() const;
    // Settings for requests started from now on.
    void set_settings(HttpSettings settings);

private:
    friend class HttpRequest;
    struct Core;
    std::shared_ptr<HttpRequest> start(std::shared_ptr<HttpRequest> request, const HttpSettings& settings);
    std::shared_ptr<HttpRequest> start_now(std::shared_ptr<HttpRequest> request, const HttpSettings& settings);
    // Starts the requests made while libcurl was loading, once it is loaded (or, told to wait, at once).
    void start_waiting(bool wait_for_library);
    std::shared_ptr<Core> core_;
};

// Percent-encodes one path segment: every byte but the unreserved ones (letters, digits, "-._~")
// becomes %XX, so the text can neither end the segment nor start a query.
std::string percent_encode_segment(std::string_view text);
// The body of a urlencoded form: name=value pairs joined by '&', both sides percent-encoded.
std::string encode_form(const FormFields& fields);
// True when both are http or https addresses with the same scheme, host and port (a missing
// port is the scheme's own; scheme and host compare without case). An address that does not
// parse is never the same origin as anything.
bool same_origin(std::string_view a, std::string_view b);

} // namespace engine
