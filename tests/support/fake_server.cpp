/*
 * Serves scripted replies over HTTP or HTTPS on the loopback and records what was asked. A request
 * passes from the library's handler to handle, which decodes a form, calls the listener, picks a
 * reply through reply_for and stores the record; the handler then turns the reply into a response.
 * The scripts, the records and the stopping flag are shared between the test's thread and the
 * server's threads, and mutex_ guards them. The constructor returns only once the server accepts
 * connections, and stop ends pending delays before it joins the thread.
 */
#include "support/fake_server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "support/temp_dir.h"

namespace test_support {

namespace {

// Returns -1 for a character that is not a hex digit, which percent_decode uses to tell a real
// escape from a plain percent sign.
int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Turns %41 into 4 * 16 + 1 = 65, the letter A, and a plus into a space. An escape that is cut
// short or has a wrong digit is kept as it stands.
std::string percent_decode(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// These deleters let unique_ptr release the C objects, also when the certificate code throws
// halfway.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct ExtFree {
    void operator()(X509_EXTENSION* ext) const { X509_EXTENSION_free(ext); }
};
struct FileClose {
    void operator()(FILE* file) const { std::fclose(file); }
};

} // namespace

// Splits first and decodes afterwards, so an encoded & or = stays inside its value. For example,
// a=1&&b gives a with 1 and b with an empty value; the empty piece is dropped. Order and repeated
// names are kept.
std::vector<std::pair<std::string, std::string>> decode_form(std::string_view body)
{
    std::vector<std::pair<std::string, std::string>> fields;
    while (!body.empty()) {
        std::size_t amp = body.find('&');
        std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        if (pair.empty())
            continue;
        std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos)
            fields.emplace_back(percent_decode(pair), "");
        else
            fields.emplace_back(percent_decode(pair.substr(0, eq)), percent_decode(pair.substr(eq + 1)));
    }
    return fields;
}

FakeReply redirect_reply(int status, std::string location)
{
    return FakeReply{.status = status, .body = "moved", .headers = {{"Location", std::move(location)}}};
}

// The first field of that name wins. A missing field and an empty one both give an empty string.
std::string RecordedRequest::field(std::string_view name) const
{
    for (const auto& [key, value] : form)
        if (key == name)
            return value;
    return {};
}

// A self-signed certificate for 127.0.0.1 and its key, as PEM files in a temporary folder.
struct FakeServer::TlsFiles {
    // Declared before the two paths, which are built from it, and so destroyed after them.
    TempDir dir;
    std::filesystem::path cert = dir / "cert.pem";
    std::filesystem::path key = dir / "key.pem";

    TlsFiles()
    {
        std::unique_ptr<EVP_PKEY, KeyFree> pkey(EVP_EC_gen("P-256"));
        std::unique_ptr<X509, CertFree> x509(X509_new());
        if (!pkey || !x509)
            throw std::runtime_error("cannot make a test certificate");
        // The stored number counts from zero: 2 means version 3, the one that allows extensions.
        X509_set_version(x509.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x509.get()), 1);
        // Valid from an hour ago until a day from now, so a certificate made this second is not
        // refused as too early.
        X509_gmtime_adj(X509_getm_notBefore(x509.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x509.get()), 3600L * 24);
        X509_set_pubkey(x509.get(), pkey.get());
        X509_NAME* name = X509_get_subject_name(x509.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name and the signature below uses the certificate's own
        // key, which makes it self-signed. Everything has to be set before X509_sign, since a
        // later change would not be covered by the signature.
        X509_set_issuer_name(x509.get(), name);
        // The name matches the host, so verification can fail only on the missing trust.
        std::unique_ptr<X509_EXTENSION, ExtFree> san(
            X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1"));
        if (san)
            X509_add_ext(x509.get(), san.get(), -1);
        if (X509_sign(x509.get(), pkey.get(), EVP_sha256()) == 0)
            throw std::runtime_error("cannot sign the test certificate");
        // Both files are closed, and so fully written, when the constructor ends; the server opens
        // them by path only after that.
        std::unique_ptr<FILE, FileClose> cert_file(std::fopen(cert.c_str(), "wb"));
        std::unique_ptr<FILE, FileClose> key_file(std::fopen(key.c_str(), "wb"));
        if (!cert_file || !key_file || PEM_write_X509(cert_file.get(), x509.get()) != 1
            || PEM_write_PrivateKey(key_file.get(), pkey.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
            throw std::runtime_error("cannot write the test certificate");
    }
};

FakeServer::FakeServer(Transport transport, int port)
{
    if (transport == Transport::TlsSelfSigned) {
        // The files must exist before the server is made, because it loads them in its
        // constructor.
        tls_ = std::make_unique<TlsFiles>();
        server_ = std::make_unique<httplib::SSLServer>(tls_->cert.c_str(), tls_->key.c_str());
        scheme_ = "https";
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    // Keeps an idle connection for one second at most, so that it does not hold up stop for long.
    server_->set_keep_alive_timeout(1);
    // The library's default sets SO_REUSEPORT, which lets another process listen on the same
    // port and take a share of the connections. SO_REUSEADDR alone only allows a quick rebind
    // after a close; a port someone listens on stays theirs.
    server_->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    auto answer = [this](const httplib::Request& req, const std::string& body, httplib::Response& res) {
        FakeReply reply;
        // Blocks for the reply's delay, so nothing of the response is sent before that time has
        // passed.
        handle(RecordedRequest{req.method, req.path, req.get_header_value("Content-Type"), body, {}, req.target}, reply);
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            res.set_header(name, value);
        // The promised length is one more than the body, so even an empty body promises a byte
        // that never comes.
        if (reply.end == ReplyEnd::CloseAbruptly) {
            // Promise a body, then fail to provide it: the server drops the connection.
            res.set_content_provider(reply.body.size() + 1, reply.content_type,
                [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        } else {
            res.set_content(reply.body, reply.content_type);
        }
    };
    server_->Get(".*", [answer](const httplib::Request& req, httplib::Response& res) { answer(req, req.body, res); });
    // Read through a content reader: the library refuses url-encoded forms over 8 KiB otherwise,
    // and a sync with many saved values is larger than that.
    server_->Post(".*", [answer](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
        std::string body;
        read([&body](const char* data, std::size_t length) {
            body.append(data, length);
            return true;
        });
        answer(req, body, res);
    });
    // A port of 0 or less asks for a free one. A failed bind to a given port becomes -1, so a
    // single check covers both ways.
    if (port > 0)
        port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
    else
        port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error(port > 0 ? "fake server cannot listen on 127.0.0.1:" + std::to_string(port) + " (in use?)"
                                          : std::string("fake server cannot bind to 127.0.0.1"));
    // The socket already listens: connections made before the thread runs wait in the backlog.
    // A stop before the accept loop runs would be lost, so wait for the loop to start.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running())
        std::this_thread::yield();
}

FakeServer::~FakeServer() { stop(); }

void FakeServer::stop()
{
    {
        // The flag is set under the mutex so that a handler about to wait cannot miss it. Without
        // the wake-up, the join below would last until the longest delay had run out.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopping_cv_.notify_all();
    // After the first stop the thread is no longer joinable, so a second call, such as the
    // destructor's, does nothing here.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

std::string FakeServer::url(std::string_view path) const
{
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void FakeServer::on(std::string path, FakeReply reply)
{
    std::lock_guard lock(mutex_);
    // A second call for the same path replaces the reply; once adds to a queue instead.
    lasting_[std::move(path)] = std::move(reply);
}

void FakeServer::answer(std::string path, Answerer answer)
{
    std::lock_guard lock(mutex_);
    answerers_[std::move(path)] = std::move(answer);
}

void FakeServer::once(std::string path, FakeReply reply)
{
    std::lock_guard lock(mutex_);
    queued_[std::move(path)].push_back(std::move(reply));
}

std::vector<RecordedRequest> FakeServer::requests() const
{
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so the caller can go through it while further requests
    // arrive.
    return recorded_;
}

std::size_t FakeServer::request_count() const
{
    std::lock_guard lock(mutex_);
    return recorded_.size();
}

void FakeServer::clear_requests()
{
    std::lock_guard lock(mutex_);
    recorded_.clear();
}

// Called with the mutex held. An exact path wins over a prefix and a longer prefix over a
// shorter one; for the chosen pattern, queued replies come before the lasting one. An answerer
// for the exact path comes after the queued replies and before everything else.
FakeReply FakeServer::reply_for(const RecordedRequest& request)
{
    const std::string& path = request.path;
    // The answerer runs with the mutex held, so it should not call the methods here that lock it.
    if (auto it = answerers_.find(path); it != answerers_.end()) {
        auto queued = queued_.find(path);
        if (queued == queued_.end() || queued->second.empty())
            return it->second(request);
    }
    auto rank = [&](const std::string& key) -> std::optional<std::size_t> {
        if (key == path)
            return std::string::npos;
        if (!key.empty() && key.back() == '*' && path.starts_with(std::string_view(key).substr(0, key.size() - 1)))
            return key.size() - 1;
        return std::nullopt;
    };
    std::optional<std::string> best;
    std::size_t best_rank = 0;
    auto consider = [&](const std::string& key) {
        auto r = rank(key);
        // The test for an empty best lets a lone star with rank 0 be chosen.
        if (r && (!best || *r > best_rank)) {
            best = key;
            best_rank = *r;
        }
    };
    // A used-up queue stays in the map, so it must be skipped: otherwise its key could win over a
    // shorter prefix that still has a reply, and the lookup at the end would throw.
    for (const auto& [key, queue] : queued_)
        if (!queue.empty())
            consider(key);
    for (const auto& [key, reply] : lasting_)
        consider(key);
    if (!best)
        return FakeReply{404, "no script for " + path};
    if (auto it = queued_.find(*best); it != queued_.end() && !it->second.empty()) {
        FakeReply reply = std::move(it->second.front());
        it->second.pop_front();
        return reply;
    }
    // The key is sure to be here: one that came only from a queue has been answered above.
    return lasting_.at(*best);
}

void FakeServer::set_request_listener(std::function<void(const RecordedRequest&)> listener)
{
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void FakeServer::handle(RecordedRequest record, FakeReply& reply)
{
    std::unique_lock lock(mutex_);
    if (record.content_type.starts_with("application/x-www-form-urlencoded"))
        record.form = decode_form(record.body);
    // Runs under the mutex and before the record is stored, so the request is not yet in the count
    // at this point.
    if (listener_)
        listener_(record);
    reply = reply_for(record);
    // Moved only after the listener and reply_for have read it, and stored before the delay, so a
    // test can see a request whose answer is still pending.
    recorded_.push_back(std::move(record));
    // The wait gives up the mutex, so other requests and the test's own calls go on meanwhile;
    // stop ends it early.
    if (reply.delay.count() > 0)
        stopping_cv_.wait_for(lock, reply.delay, [this] { return stopping_; });
}

} // namespace test_support
