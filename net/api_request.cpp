#include "net/api_request.h"

#include <exception>
#include <memory>
#include <optional>

#include "core/data_models.h"
#include "core/request_names.h"
#include "core/server_link.h"
#include "core/safe_var.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/json_binding.h"
#include "engine/services/service_modules.h"
#include "net/answer_parse.h"
#include "net/form_encoding.h"
#include "net/log_redaction.h"
#include "net/server_answer_handler.h"

namespace {

bool is_sync(const ApiRequest& r) { return r.tag == RequestNames::Sync; }

// Exactly one callback, by the contract in the header.
void finish(const ApiRequest& r, bool ok, bool reached)
{
    if (is_sync(r))
        ZomiqCore::InvokeSyncCallback(r.onSync, ok);
    else if (reached || !r.onFail)
        ZomiqCore::InvokeSuccessCallback(r.onSuccess);
    else
        ZomiqCore::InvokeFailCallback(r.onFail);
}

void on_network_failure(const ApiRequest& r, const std::string& error, engine::HttpFailure kind = engine::HttpFailure::Other)
{
    ZomiqCore& core = ZomiqCore::get();
    if (kind != engine::HttpFailure::NameLookup) {
        engine::log_warning("Error While Sending: " + error + " (" + r.tag + ")");
    } else if (!PlatformState::get().nameLookupFailureLogged) {
        engine::log_warning("Error While Sending: " + error + " (" + r.tag + "); the platform works offline, and "
            "requests failing the same way are not logged until the server answers");
        PlatformState::get().nameLookupFailureLogged = true;
    } else {
        engine::log_debug("Error While Sending: " + error + " (" + r.tag + ")");
    }
    if (is_sync(r))
        core.isSyncing = false;
    if (core.isFullSync && Zomiq::IsLoggedIn())
        Zomiq::Toast(Zomiq::translate("ConnectionFailed", 0), 2);
    if (core.loginAttempted)
        core.loginConnectionFailed = true;
    finish(r, false, false);
}

void cache_answer_of_its_own(const ApiRequest& r, const std::string& text)
{
    if (r.tag == RequestNames::Adverstent) {
        if (auto ads = engine::parse_json<AdsModel>(text)) {
            const bool any = !ads->Ads.empty();
            ZomiqCore::get().loadedAds = std::move(*ads);
            if (any)
                SafeVar::SetString(RequestNames::SavedAdverstent, text);
        }
    } else if (r.tag == RequestNames::gameInfo) {
        auto saved = engine::parse_json<SavedGameInfoModel>(text);
        if (saved && saved->game_info)
            SafeVar::SetString(RequestNames::SavedGameInfo, text);
        else
            engine::log_warning("the game information answer holds no game record; the cached one stays");
    }
}

// The envelope read, typed as the request's; none, logged, for a text that is none.
std::shared_ptr<Result> envelope_from(const ApiRequest& r, engine::Expected<Result>& parsed)
{
    if (!parsed) {
        engine::log_error("the answer to " + r.tag + " is not an envelope: " + parsed.error().message);
        return nullptr;
    }
    auto envelope = std::make_shared<Result>(std::move(*parsed));
    envelope->type = r.tag;
    return envelope;
}

// An answer over the limit is logged and not read.
bool too_large(const ApiRequest& r, const std::string& text)
{
    if (text.size() <= kMaxAnswerBytes)
        return false;
    engine::log_error("the answer to " + r.tag + " is too large (" + std::to_string(text.size()) + " bytes)");
    return true;
}

std::shared_ptr<Result> connection_error(const std::string& tag)
{
    auto envelope = std::make_shared<Result>();
    envelope->result = "ERROR";
    envelope->msg = "ConnectionError";
    envelope->type = tag;
    return envelope;
}

// A late answer must not write the previous user's data back: dropped as unanswered.
bool dropped_after_log_out(const ApiRequest& r)
{
    ZomiqCore& core = ZomiqCore::get();
    if (r.generation == PlatformState::get().sessionGeneration)
        return false;
    engine::log_warning("the answer to " + r.tag + " came after a log-out and is dropped");
    if (is_sync(r))
        core.isSyncing = false;
    finish(r, false, false);
    return true;
}

// Whether the answer goes on to be read as an envelope; false when it has been dealt with.
bool answer_goes_on(const ApiRequest& r, const engine::HttpRequest& http)
{
    const std::string& text = http.text();
    if (engine::log_enabled(engine::LogLevel::Debug))
        engine::log_debug("answer " + std::to_string(http.status()) + " to " + r.tag + ": " + RedactAnswerForLog(text));
    cache_answer_of_its_own(r, text);
    if (r.tag == RequestNames::gameInfo) {
        finish(r, true, true);
        return false;
    }
    return !dropped_after_log_out(r);
}

// The envelope, or after an answer that is none the connection error; the caller then ends.
std::shared_ptr<Result> envelope_or_error(const ApiRequest& r, std::shared_ptr<Result> envelope)
{
    if (!envelope) {
        // No answer is handled twice: the screen sees a connection error, not the last answer.
        ZomiqCore& core = ZomiqCore::get();
        core.latestResult = connection_error(r.tag);
        if (is_sync(r)) {
            core.isSyncing = false;
            Zomiq::ShowMessageDialog(Zomiq::translate("ConnectionFailed", 0), "", {}, "", {}, Zomiq::translate("ok", 0));
        }
        finish(r, false, false);
    }
    return envelope;
}

void handle_envelope(const ApiRequest& r, const std::shared_ptr<Result>& envelope,
                     ServerAnswerHandler::ListCache cache = ServerAnswerHandler::ListCache::Write)
{
    ZomiqCore& core = ZomiqCore::get();
    core.latestResult = envelope;
    bool ok = false;
    try {
        ok = ServerAnswerHandler::HandleAnswer(*envelope, cache);
    } catch (const std::exception& e) {
        // A value the handling could not read ends it there; what was stored before stays.
        engine::log_error("the answer to " + r.tag + " could not be applied: " + e.what());
    }
    Zomiq::UpdateUserWallet();
    finish(r, ok, true);
}

} // namespace

engine::Routine ApiRequestRoutine(ApiRequest r)
{
    if (r.generation < 0)
        r.generation = PlatformState::get().sessionGeneration;
    // A sync's form holds every value sent: it is made into a line only when the line is kept.
    if (engine::log_enabled(engine::LogLevel::Debug))
        engine::log_debug("request " + r.tag + " to " + r.address + (r.form ? " with " + RedactFormForLog(*r.form) : ""));
    if (ZomiqCore::get().offlineFlag) {
        on_network_failure(r, "the platform is offline");
        co_return;
    }
    engine::HttpClient& client = engine::Engine::current().module<engine::HttpModule>().client();
    std::shared_ptr<engine::HttpRequest> http;
    if (r.form) {
        // A long form (a sync's) is encoded off the main thread; it is not sent after a log-out
        // that came meanwhile.
        std::shared_ptr<FormEncoding> encoding = FormEncoding::start(std::move(*r.form), client);
        r.form.reset();
        if (!encoding->is_done()) {
            co_await encoding;
            if (r.generation != PlatformState::get().sessionGeneration) {
                engine::log_warning("a log-out came while the request " + r.tag + " was made ready; it is not sent");
                if (is_sync(r))
                    ZomiqCore::get().isSyncing = false;
                finish(r, false, false);
                co_return;
            }
        }
        std::optional<std::string> body = encoding->take();
        if (!body) {
            on_network_failure(r, "the request could not be made");
            co_return;
        }
        http = client.post_encoded_form(r.address, std::move(*body));
    } else {
        http = client.get(r.address);
    }
    co_await http;
    if (http->failed()) {
        on_network_failure(r, http->error_text(), http->failure());
        co_return;
    }
    PlatformState::get().nameLookupFailureLogged = false;
    // A sync answer carries a tag, kept for the integrity test that comes before any of it is
    // applied.
    const bool sync = is_sync(r);
    ZomiqCore& core = ZomiqCore::get();
    if (sync) {
        core.syncAnswerTag.clear();
        core.syncAnswerBody.clear();
    }
    if (!answer_goes_on(r, *http))
        co_return;
    if (too_large(r, http->text())) {
        envelope_or_error(r, nullptr);
        co_return;
    }
    // A long answer is read off the main thread; a short one is read now, in this frame.
    std::shared_ptr<AnswerParse> reading = AnswerParse::start(http->text(), r.tag, client);
    const bool offThread = !reading->is_done();
    // A list answer counts in flight until it is handled, not only until it is read.
    std::shared_ptr<void> handling;
    if (offThread) {
        if (!sync)
            handling = client.begin_answer_work();
        co_await reading;
        if (dropped_after_log_out(r))
            co_return;
    }
    ReadAnswer read = reading->take();
    if (sync && read.syncTag) {
        core.syncAnswerTag = std::move(*read.syncTag);
        core.syncAnswerBody = std::move(read.syncBody);
    }
    std::shared_ptr<Result> envelope = envelope_or_error(r, envelope_from(r, read.envelope));
    if (!envelope)
        co_return;
    if (sync) {
        // A large sync answer is worked out over the next frames, so no frame carries all of it.
        if (envelope->result == "OK")
            if (auto& prepare = ServerLink::get().PrepareSyncAnswer) {
                co_await prepare(envelope);
                if (dropped_after_log_out(r))
                    co_return;
            }
        handle_envelope(r, envelope);
        co_return;
    }
    // The cache keeps the text the reading made. A long answer's is written in a frame of its
    // own, before the screen hears of the answer.
    auto cache = ServerAnswerHandler::ListCache::Write;
    if (read.cacheText) {
        ServerAnswerHandler::StoreListCache(*envelope, read.cacheText);
        cache = ServerAnswerHandler::ListCache::Written;
        if (offThread) {
            co_await engine::NextFrame{};
            if (dropped_after_log_out(r))
                co_return;
        }
    }
    handle_envelope(r, envelope, cache);
}

engine::Routine StartApiRequest(ApiRequest request) { return ApiRequestRoutine(std::move(request)); }

engine::Component* PlatformHost(std::string_view what)
{
    engine::Component* host = ZomiqCore::get().routineHost.get();
    if (host && host->is_active_and_enabled())
        return host;
    engine::log_error("the platform has not started; " + std::string(what) + " is not sent");
    return nullptr;
}

void LaunchApiRequest(ApiRequest request)
{
    if (engine::Component* host = PlatformHost("the request " + request.tag))
        host->start_routine(StartApiRequest(std::move(request)));
    else
        finish(request, false, false);
}
