/*
 * Runs HTTP requests, driven by repeated poll() calls, on libcurl's multi interface loaded at run
 * time. A request goes from start() to `waiting` while the library loads, or through start_now()
 * to `active`, or to `failed_early` when no transfer can begin; poll() takes finished ones out and
 * runs their callbacks. These containers have no lock, so a client's methods and its requests'
 * cancel() belong on one thread; only the answer-work count is guarded for others. Redirects are
 * decided here rather than by libcurl, and calls into the library go through the table that curl()
 * returns.
 */
#include "engine/services/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"
#include "engine/services/late_library.h"

namespace engine {

LateLibrary& http_library()
{
    static LateLibrary library("libcurl.so.4");
    return library;
}

namespace {

// libcurl is loaded on first use (engine/services/late_library.h); these are its functions, each
// member typed as the function it is named after.
struct CurlApi {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_free) free = nullptr;

    // Pairs each pointer with the symbol it stands for. The pointers start null, so a member added
    // above needs its line here as well, or nothing in this table will fill it.
    template <class Visit>
    void for_each(Visit&& visit)
    {
        visit(global_init, "curl_global_init");
        visit(easy_init, "curl_easy_init");
        visit(easy_cleanup, "curl_easy_cleanup");
        visit(easy_setopt, "curl_easy_setopt");
        visit(easy_getinfo, "curl_easy_getinfo");
        visit(easy_strerror, "curl_easy_strerror");
        visit(multi_init, "curl_multi_init");
        visit(multi_cleanup, "curl_multi_cleanup");
        visit(multi_add_handle, "curl_multi_add_handle");
        visit(multi_remove_handle, "curl_multi_remove_handle");
        visit(multi_perform, "curl_multi_perform");
        visit(multi_info_read, "curl_multi_info_read");
        visit(multi_poll, "curl_multi_poll");
        visit(slist_append, "curl_slist_append");
        visit(slist_free_all, "curl_slist_free_all");
        visit(url, "curl_url");
        visit(url_cleanup, "curl_url_cleanup");
        visit(url_get, "curl_url_get");
        visit(url_set, "curl_url_set");
        visit(free, "curl_free");
    }
};

// The functions with curl_global_init done, loading the library (or waiting for its load) on the
// first call; null when it cannot be loaded, which the first call logs.
const CurlApi* curl()
{
    // A function-local static is initialised once even when threads race, and the others wait.
    // curl_global_init therefore runs a single time and before any caller can see the table. A
    // failed load is remembered as null and not tried again.
    static const CurlApi* api = [] {
        const CurlApi* table = http_library().functions<CurlApi>("HTTP is off: ", "; every request will fail");
        if (table)
            table->global_init(CURL_GLOBAL_DEFAULT);
        return table;
    }();
    return api;
}

} // namespace

// The function in the pair calls curl() rather than loading the library by itself, so that
// curl_global_init is part of the early work and later requests find the static already filled.
LateLoad http_load()
{
    return {&http_library(), [] { (void)curl(); }};
}

void load_http_in_background() { LateLibrary::load_in_turn({http_load()}); }

namespace {

// Handles exist only once the library is loaded.
struct EasyCleanup {
    void operator()(CURL* easy) const { curl()->easy_cleanup(easy); }
};
struct MultiCleanup {
    void operator()(CURLM* multi) const { curl()->multi_cleanup(multi); }
};
struct SlistFree {
    void operator()(curl_slist* list) const { curl()->slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;
using MultiHandle = std::unique_ptr<CURLM, MultiCleanup>;
using HeaderList = std::unique_ptr<curl_slist, SlistFree>;

// The limit on the body size has no value of its own: a write stopped by on_body and
// CURLE_FILESIZE_EXCEEDED both end as Other, and poll() names the limit in the error text.
// Certificate and handshake troubles are gathered under Tls.
HttpFailure classify(CURLcode code)
{
    switch (code) {
    case CURLE_OK: return HttpFailure::None;
    case CURLE_COULDNT_CONNECT: return HttpFailure::Refused;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpFailure::NameLookup;
    case CURLE_OPERATION_TIMEDOUT: return HttpFailure::TimedOut;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED: return HttpFailure::Tls;
    default: return HttpFailure::Other;
    }
}

bool is_unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

struct UrlCleanup {
    void operator()(CURLU* url) const { curl()->url_cleanup(url); }
};
struct CurlFree {
    void operator()(char* text) const { curl()->free(text); }
};

struct Origin {
    std::string scheme;
    std::string host;
    std::string port;
};

std::string lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Parsed by libcurl itself, so the origin compared is the one libcurl would connect to.
std::optional<Origin> origin_of(std::string_view address)
{
    const CurlApi* api = curl();
    if (!api)
        return std::nullopt;
    std::unique_ptr<CURLU, UrlCleanup> url(api->url());
    // The view may lack a closing NUL, so a std::string copy is passed; it lives until the call
    // has returned, and libcurl keeps its own copy.
    if (!url || api->url_set(url.get(), CURLUPART_URL, std::string(address).c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    auto part = [&](CURLUPart which, unsigned flags) -> std::optional<std::string> {
        char* raw = nullptr;
        if (api->url_get(url.get(), which, &raw, flags) != CURLUE_OK || !raw)
            return std::nullopt;
        // libcurl allocated this text, so it must go back through curl_free and not delete.
        std::unique_ptr<char, CurlFree> owned(raw);
        return std::string(raw);
    };
    auto scheme = part(CURLUPART_SCHEME, 0);
    auto host = part(CURLUPART_HOST, 0);
    // CURLU_DEFAULT_PORT fills in the scheme's port when the address names none, so an https
    // address without a port and the same one with :443 both give "443".
    auto port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!scheme || !host || !port)
        return std::nullopt;
    Origin origin{lower(*scheme), lower(*host), *port};
    // Schemes besides these two yield no origin, so a redirect to file or ftp cannot pass as the
    // same origin.
    if (origin.scheme != "http" && origin.scheme != "https")
        return std::nullopt;
    return origin;
}

// Statuses such as 300 and 304 are not in the list, so they reach the caller as ordinary answers.
bool is_redirect_status(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

const char* to_string(HttpFailure failure)
{
    switch (failure) {
    case HttpFailure::None: return "none";
    case HttpFailure::Refused: return "refused";
    case HttpFailure::NameLookup: return "name lookup";
    case HttpFailure::TimedOut: return "timed out";
    case HttpFailure::Tls: return "tls";
    case HttpFailure::Cancelled: return "cancelled";
    case HttpFailure::Redirect: return "redirect";
    case HttpFailure::Other: return "other";
    }
    return "?";
}

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes. For '/' (0x2F) the
// high half is 2 and the low half 15, which gives "%2F".
std::string percent_encode_segment(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (is_unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

// An address that does not parse matches nothing, not even itself, so two bad addresses are never
// taken for one origin.
bool same_origin(std::string_view a, std::string_view b)
{
    const auto first = origin_of(a);
    const auto second = origin_of(b);
    return first && second && first->scheme == second->scheme && first->host == second->host
        && first->port == second->port;
}

std::string encode_form(const FormFields& fields)
{
    std::string body;
    for (const auto& [name, value] : fields) {
        // After one field the body holds at least '=', so a non-empty body is a reliable sign that
        // a separator is due, even when a field's name and value are both empty. The fields a = "1
        // 2" and b = "x&y" become "a=1%202&b=x%26y".
        if (!body.empty())
            body += '&';
        body += percent_encode_segment(name);
        body += '=';
        body += percent_encode_segment(value);
    }
    return body;
}

// The client's shared state. Requests reach it through a weak reference, so cancelling after
// the client has gone is harmless.
// Answers being worked on off the main thread; shared with their tokens, which may end on
// another thread.
struct AnswerWork {
    std::mutex mutex;
    std::condition_variable ended;
    std::size_t running = 0;
};

struct AnswerWorkToken {
    std::shared_ptr<AnswerWork> work;
    explicit AnswerWorkToken(std::shared_ptr<AnswerWork> w) : work(std::move(w))
    {
        std::lock_guard lock(work->mutex);
        ++work->running;
    }
    ~AnswerWorkToken()
    {
        {
            std::lock_guard lock(work->mutex);
            --work->running;
        }
        work->ended.notify_all();
    }
    AnswerWorkToken(const AnswerWorkToken&) = delete;
    AnswerWorkToken& operator=(const AnswerWorkToken&) = delete;
};

struct HttpClient::Core {
    HttpSettings settings;
    std::shared_ptr<AnswerWork> answer_work = std::make_shared<AnswerWork>();
    // Made with the first request, so that a client made at start does not wait for libcurl.
    MultiHandle multi;
    // Set by the first attempt, whatever its result, so a failed start is neither repeated nor
    // logged again, and start() stops queueing requests in `waiting`.
    bool multi_tried = false;
    // Holds a reference for as long as libcurl works on the handle, since libcurl has only a raw
    // pointer to the request. Callers may drop theirs.
    std::unordered_map<CURL*, std::shared_ptr<HttpRequest>> active;
    // Requests that failed before a transfer could start; they complete on the next poll so that
    // every callback runs from poll().
    std::vector<std::shared_ptr<HttpRequest>> failed_early;
    // Requests made while libcurl still loads on its thread, with their settings: they start on
    // the first poll after the load, so that the frame that makes them does not wait for it.
    std::vector<std::pair<std::shared_ptr<HttpRequest>, HttpSettings>> waiting;

    void cancel_all();
    // Whether requests can start, making the multi handle on the first call.
    bool start_multi();
    // For an answer that redirects: starts the transfer again at the target and returns true
    // when the redirect is followed; otherwise fails the request with the reason, when it was a
    // redirect at all, and returns false.
    bool follow_redirect(const std::shared_ptr<HttpRequest>& request);
    ~Core() { cancel_all(); }
};

// libcurl's side of one request in flight.
struct HttpRequest::Transfer {
    std::weak_ptr<HttpClient::Core> core;
    EasyHandle easy;
    HeaderList headers;
    bool post = false;
    // libcurl keeps a pointer to this text, to `headers` and to `error` instead of copying them,
    // so they stay here unchanged until the transfer ends.
    std::string post_body;
    std::size_t max_body = 0;
    bool too_large = false;
    // Where the current transfer goes: the request's address, or a redirect's target.
    std::string address;
    int redirects_left = 0;
    std::chrono::milliseconds total_timeout{0};
    std::chrono::steady_clock::time_point started;
    char error[CURL_ERROR_SIZE] = {};

    static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto& request = *static_cast<HttpRequest*>(user);
        const std::size_t n = size * count;
        // Checked before appending, so the body never passes the limit. With max_body 100 and 90
        // bytes held, a block of 10 fits and one of 11 stops the transfer.
        if (request.body_.size() + n > request.transfer_->max_body) {
            request.transfer_->too_large = true;
            return 0; // makes libcurl stop with a write error
        }
        request.body_.append(data, n);
        return n;
    }

};

// Ends requests without running their callbacks. A second call finds the containers empty, so the
// client's destructor and the core's may both make it.
void HttpClient::Core::cancel_all()
{
    auto requests = std::move(active);
    active.clear();
    for (auto& [easy, request] : requests) {
        // A handle must leave the multi handle before it is cleaned up, which the
        // transfer_.reset() below does.
        curl()->multi_remove_handle(multi.get(), easy);
        request->done_ = true;
        request->failure_ = HttpFailure::Cancelled;
        request->error_text_ = "cancelled: the HTTP client was shut down";
        request->on_done_ = nullptr;
        request->transfer_.reset();
    }
    for (auto& [request, settings] : std::exchange(waiting, {})) {
        request->done_ = true;
        request->failure_ = HttpFailure::Cancelled;
        request->error_text_ = "cancelled: the HTTP client was shut down";
        request->on_done_ = nullptr;
        request->transfer_.reset();
    }
    failed_early.clear();
}

// Called by poll() after the finished handle has left the multi handle and `active`, which is what
// allows the same handle to be added again here. A redirect status without a target is not an
// error: the answer is handed out as it is.
bool HttpClient::Core::follow_redirect(const std::shared_ptr<HttpRequest>& request)
{
    HttpRequest::Transfer& t = *request->transfer_;
    CURL* easy = t.easy.get();
    char* location = nullptr;
    if (!is_redirect_status(request->status_) || curl()->easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK
        || location == nullptr)
        return false;
    const std::string target = location;
    const std::string status = std::to_string(request->status_);
    std::string refusal;
    if (t.post)
        refusal = "redirect (" + status + ") of a form refused: a form is sent only to the address it was made for, not to "
            + target;
    else if (!same_origin(t.address, target))
        refusal = "redirect (" + status + ") from " + t.address + " to " + target
            + " refused: it leaves the scheme, host and port of the request";
    else if (t.redirects_left <= 0)
        refusal = "redirect (" + status + ") to " + target + " refused: too many redirects";
    if (!refusal.empty()) {
        log_warning("HTTP " + refusal);
        request->failure_ = HttpFailure::Redirect;
        request->error_text_ = std::move(refusal);
        // The redirect's own status and page are dropped, so the caller cannot take them for an
        // answer.
        request->status_ = 0;
        request->body_.clear();
        return false;
    }

    // The same origin again, as a GET (which every followed request already is).
    --t.redirects_left;
    t.address = target;
    request->status_ = 0;
    request->body_.clear();
    t.too_large = false;
    t.error[0] = '\0';
    using namespace std::chrono;
    const auto spent = duration_cast<milliseconds>(steady_clock::now() - t.started);
    // One time budget covers the chain: with 30 s in total and 12 s spent, the next step gets 18
    // s. The floor of 1 ms is needed because 0 switches libcurl's timeout off.
    const auto left = std::max(t.total_timeout - spent, milliseconds(1));
    curl()->easy_setopt(easy, CURLOPT_URL, t.address.c_str());
    curl()->easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    if (curl()->multi_add_handle(multi.get(), easy) != CURLM_OK) {
        request->failure_ = HttpFailure::Other;
        request->error_text_ = "cannot follow the redirect to " + target;
        return false;
    }
    active.emplace(easy, request);
    return true;
}

HttpRequest::HttpRequest(Key, std::string url) : url_(std::move(url)) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::cancel()
{
    // poll() sets done_ before the callback, so a cancel from inside it changes nothing.
    if (done_)
        return;
    done_ = true;
    failure_ = HttpFailure::Cancelled;
    error_text_ = "cancelled";
    status_ = 0;
    body_.clear();
    on_done_ = nullptr;
    // No transfer means the request is in `failed_early` or already taken out by poll(); the
    // emptied on_done_ is enough to keep its callback from running.
    if (!transfer_)
        return;
    std::shared_ptr<HttpRequest> keep; // the client's reference may be the last one
    // An empty easy handle marks a request still in `waiting`; one that has a handle is looked up
    // in `active`.
    if (auto core = transfer_->core.lock(); core && !transfer_->easy) {
        auto it = std::find_if(core->waiting.begin(), core->waiting.end(), [this](const auto& w) { return w.first.get() == this; });
        if (it != core->waiting.end()) {
            keep = std::move(it->first);
            core->waiting.erase(it);
        }
    } else if (core) {
        curl()->multi_remove_handle(core->multi.get(), transfer_->easy.get());
        if (auto it = core->active.find(transfer_->easy.get()); it != core->active.end()) {
            keep = std::move(it->second);
            core->active.erase(it);
        }
    }
    transfer_->core.reset();
    transfer_.reset();
}

HttpClient::HttpClient(HttpSettings settings) : core_(std::make_shared<Core>())
{
    core_->settings = std::move(settings);
}

bool HttpClient::Core::start_multi()
{
    if (multi || multi_tried)
        return multi != nullptr;
    multi_tried = true;
    const CurlApi* api = curl();
    if (!api)
        return false;
    multi.reset(api->multi_init());
    if (!multi)
        log_error("HTTP client could not start: libcurl gave no multi handle; every request will fail");
    return multi != nullptr;
}

HttpClient::~HttpClient()
{
    // Not left to ~Core: when a callback destroys the client, poll() still holds the core, and the
    // requests in flight must end now.
    core_->cancel_all();
}

const HttpSettings& HttpClient::settings() const { return core_->settings; }

// Requests already made keep the values they started with: `waiting` stores a copy, and start()
// and start_now() put theirs into the transfer.
void HttpClient::set_settings(HttpSettings settings) { core_->settings = std::move(settings); }

std::size_t HttpClient::in_flight() const
{
    std::lock_guard lock(core_->answer_work->mutex);
    return core_->active.size() + core_->failed_early.size() + core_->waiting.size() + core_->answer_work->running;
}

// Copies of the returned pointer share one token; the count falls when the last goes, on whatever
// thread that happens. shared_ptr<void> still runs the token's destructor.
std::shared_ptr<void> HttpClient::begin_answer_work() { return std::make_shared<AnswerWorkToken>(core_->answer_work); }

std::shared_ptr<HttpRequest> HttpClient::get(std::string url, HttpCallback on_done, std::optional<HttpSettings> settings)
{
    auto request = std::make_shared<HttpRequest>(HttpRequest::Key{}, std::move(url));
    request->on_done_ = std::move(on_done);
    return start(std::move(request), settings ? *settings : core_->settings);
}

std::shared_ptr<HttpRequest> HttpClient::post_form(
    std::string url, const FormFields& fields, HttpCallback on_done, std::optional<HttpSettings> settings)
{
    auto request = std::make_shared<HttpRequest>(HttpRequest::Key{}, std::move(url));
    request->on_done_ = std::move(on_done);
    // Made ahead of start(), which keeps an existing transfer and so finds the form in it.
    request->transfer_ = std::make_unique<HttpRequest::Transfer>();
    request->transfer_->post = true;
    request->transfer_->post_body = encode_form(fields);
    return start(std::move(request), settings ? *settings : core_->settings);
}

std::shared_ptr<HttpRequest> HttpClient::post_encoded_form(
    std::string url, std::string body, HttpCallback on_done, std::optional<HttpSettings> settings)
{
    auto request = std::make_shared<HttpRequest>(HttpRequest::Key{}, std::move(url));
    request->on_done_ = std::move(on_done);
    request->transfer_ = std::make_unique<HttpRequest::Transfer>();
    request->transfer_->post = true;
    request->transfer_->post_body = std::move(body);
    return start(std::move(request), settings ? *settings : core_->settings);
}

std::shared_ptr<HttpRequest> HttpClient::start(std::shared_ptr<HttpRequest> request, const HttpSettings& s)
{
    if (!request->transfer_)
        request->transfer_ = std::make_unique<HttpRequest::Transfer>();
    HttpRequest::Transfer& t = *request->transfer_;
    t.core = core_;
    t.max_body = s.max_body_bytes;
    t.address = request->url_;
    t.redirects_left = s.max_redirects;
    t.total_timeout = s.total_timeout;
    t.started = std::chrono::steady_clock::now();
    // After the first attempt to make the multi handle there is nothing left to wait for, so
    // requests go straight on.
    if (!core_->multi && !core_->multi_tried && !http_library().ready()) {
        core_->waiting.emplace_back(std::move(request), s);
        return core_->waiting.back().first;
    }
    return start_now(std::move(request), s);
}

std::shared_ptr<HttpRequest> HttpClient::start_now(std::shared_ptr<HttpRequest> request, const HttpSettings& s)
{
    HttpRequest::Transfer& t = *request->transfer_;
    // With no library the multi handle stays empty and easy_init is not reached, so the null table
    // is never used.
    if (core_->start_multi())
        t.easy.reset(curl()->easy_init());
    auto fail_early = [&] {
        request->failure_ = HttpFailure::Other;
        request->error_text_ = "cannot start a transfer";
        // Without a transfer, cancel() has no handle to take out of libcurl; `t` must not be used
        // from here on.
        request->transfer_.reset();
        core_->failed_early.push_back(request);
        return request;
    };
    if (!core_->multi || !t.easy)
        return fail_early();
    CURL* e = t.easy.get();
    curl()->easy_setopt(e, CURLOPT_URL, request->url_.c_str());
    // Option values pass through a variadic function that reads them as long, or as curl_off_t for
    // the _LARGE options. The 1L and the casts give that width; a plain int might not. NOSIGNAL
    // keeps libcurl from using signals for its timeouts, which do not mix with threads.
    curl()->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl()->easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    curl()->easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpRequest::Transfer::on_body);
    curl()->easy_setopt(e, CURLOPT_WRITEDATA, request.get());
    curl()->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.connect_timeout.count()));
    curl()->easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(s.total_timeout.count()));
    // Verification stays on whatever the settings say: there is deliberately no switch for it.
    curl()->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl()->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl()->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // libcurl would follow a redirect anywhere, body and all: poll() decides instead.
    curl()->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Turns an answer away early when its announced length is over the limit; on_body does the
    // counting for answers that announce none.
    curl()->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.max_body_bytes));
    if (!s.user_agent.empty())
        curl()->easy_setopt(e, CURLOPT_USERAGENT, s.user_agent.c_str());
    curl()->easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    if (t.post) {
        // A large form would otherwise wait a second for a "100 Continue" that servers rarely send.
        t.headers.reset(curl()->slist_append(nullptr, "Expect:"));
        curl()->easy_setopt(e, CURLOPT_HTTPHEADER, t.headers.get());
        curl()->easy_setopt(e, CURLOPT_POST, 1L);
        curl()->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.post_body.size()));
        curl()->easy_setopt(e, CURLOPT_POSTFIELDS, t.post_body.c_str());
    }
    if (curl()->multi_add_handle(core_->multi.get(), e) != CURLM_OK)
        return fail_early();
    core_->active.emplace(e, request);
    return request;
}

void HttpClient::start_waiting(bool wait_for_library)
{
    if (core_->waiting.empty() || (!wait_for_library && !http_library().ready()))
        return;
    auto waiting = std::move(core_->waiting);
    core_->waiting.clear();
    for (auto& [request, settings] : waiting)
        start_now(std::move(request), settings);
}

void HttpClient::poll()
{
    // A callback may destroy the client; the core stays until this step ends.
    std::shared_ptr<Core> core = core_;
    // Done before failed_early is taken, so a waiting request that cannot start completes in this
    // same step.
    start_waiting(false);
    std::vector<std::shared_ptr<HttpRequest>> completed = std::move(core->failed_early);
    core->failed_early.clear();
    if (core->multi && !core->active.empty()) {
        int running = 0;
        curl()->multi_perform(core->multi.get(), &running);
        int left = 0;
        while (CURLMsg* message = curl()->multi_info_read(core->multi.get(), &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            // The message does not survive removing its handle: copy what is needed first.
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            auto it = core->active.find(easy);
            if (it == core->active.end())
                continue;
            std::shared_ptr<HttpRequest> request = std::move(it->second);
            core->active.erase(it);
            curl()->multi_remove_handle(core->multi.get(), easy);

            HttpRequest::Transfer& t = *request->transfer_;
            request->failure_ = classify(result);
            if (request->failure_ == HttpFailure::None) {
                curl()->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &request->status_);
                // True means the handle is back in `active` and the request is not finished, so no
                // callback is due yet.
                if (core->follow_redirect(request))
                    continue;
            } else {
                request->error_text_ = curl()->easy_strerror(result);
                // The stop made by on_body shows up as a plain write error; the flag tells it
                // apart from others.
                if (t.too_large || result == CURLE_FILESIZE_EXCEEDED)
                    request->error_text_ += ": answer larger than " + std::to_string(t.max_body) + " bytes";
                else if (t.error[0] != '\0' && request->error_text_ != t.error)
                    request->error_text_ += std::string(": ") + t.error;
                request->body_.clear();
            }
            request->transfer_.reset();
            completed.push_back(std::move(request));
        }
    }
    // Callbacks run only after libcurl's message queue is drained, so they can start or cancel
    // requests without upsetting that loop. A request that is made in a callback and fails at once
    // goes to the member list and completes on the next poll.
    for (auto& request : completed) {
        request->done_ = true;
        // Moved into a local, so what the callback captured, perhaps the request itself, is
        // released after the call and no cycle keeps it alive.
        HttpCallback callback = std::move(request->on_done_);
        request->on_done_ = nullptr;
        if (!callback)
            continue;
        // One failing callback must not keep the others from running.
        try {
            callback(*request);
        } catch (const std::exception& e) {
            log_error("HTTP callback for " + request->url_ + " failed: " + e.what());
        } catch (...) {
            log_error("HTTP callback for " + request->url_ + " failed");
        }
    }
}

// Sleeps until poll() may have something to do. Requests in `waiting` are started first, which can
// block for the library's load beyond `max`. One that failed early needs no sleep. With transfers
// in flight libcurl watches their sockets; answer work is waited for only when there are none.
void HttpClient::wait(std::chrono::milliseconds max)
{
    start_waiting(true);
    if (!core_->failed_early.empty())
        return;
    if (core_->multi && !core_->active.empty()) {
        curl()->multi_poll(core_->multi.get(), nullptr, 0, static_cast<int>(max.count()), nullptr);
        return;
    }
    AnswerWork& work = *core_->answer_work;
    std::unique_lock lock(work.mutex);
    // The count at entry is the mark: with 3 running, the wait ends once 2 are left or `max` is
    // over. With none running it returns at once.
    const std::size_t running = work.running;
    if (running > 0)
        work.ended.wait_for(lock, max, [&] { return work.running < running; });
}

} // namespace engine
