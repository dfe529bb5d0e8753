#include "net/sync_request.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "core/core_services.h"
#include "core/frame_budget.h"
#include "core/md5.h"
#include "core/pending_sync_keys.h"
#include "core/platform_state.h"
#include "core/text_list.h"
#include "core/event_count_queue.h"
#include "core/request_names.h"
#include "core/safe_var.h"
#include "core/score_lists.h"
#include "core/server_link.h"
#include "core/session.h"
#include "core/sync_upload.h"
#include "core/wallet_keys.h"
#include "core/zomiq_core.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/services/json_binding.h"
#include "engine/services/prefs.h"
#include "net/api_request.h"
#include "net/server_answer_handler.h"
#include "net/zomiq_requests.h"

namespace {

namespace names = RequestNames;

// A text that JSON writes as it is: printable ASCII with no quote or backslash.
bool plain_json_text(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
    });
}

bool ascii_text(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The sync's form: fields in order, each value also fed to the hash; "hash" last. The hash runs
// as the fields come, so a long field given in pieces is never digested again whole.
class SyncForm {
public:
    void add(std::string key, std::string value)
    {
        feed(value);
        fields_.emplace_back(std::move(key), std::move(value));
    }
    // A piece of a field's value that add_fed adds later; pieces hold whole characters.
    void feed(std::string_view piece)
    {
        // ASCII converts to itself.
        if (ascii_text(piece))
            hash_.append(piece);
        else
            hash_.append(ZomiqCore::Md5HexBytes(piece));
    }
    void add_fed(std::string key, std::string value) { fields_.emplace_back(std::move(key), std::move(value)); }
    engine::FormFields signed_fields() &&
    {
        fields_.emplace_back("hash", hash_.digest_with(""));
        return std::move(fields_);
    }

private:
    engine::FormFields fields_;
    Md5Prefix hash_;
};

std::string flag(bool on) { return on ? "1" : "0"; }

std::string saved_or_pending(std::string_view key, const std::string& pending)
{
    std::string saved = SafeVar::GetString(key, "");
    return saved.empty() ? pending : saved;
}

void zero_during_sync_counters()
{
    ZomiqCore& core = ZomiqCore::get();
    for (const WalletCurrency* c : kWalletCurrencies)
        core.*c->addedDuringSync = 0;
}

void run_all(const std::vector<SyncCallback>& callbacks, bool ok)
{
    for (const auto& callback : callbacks)
        ZomiqCore::InvokeSyncCallback(callback, ok);
}

// The end of one sync, whatever it met: its callbacks run, and calls dropped meanwhile are sent
// as the re-sync unless the handler sent it already or the answer stopped the handling.
void sync_ended(const std::shared_ptr<SyncUpload>& upload, bool ok)
{
    ZomiqCore& core = ZomiqCore::get();
    PlatformState& state = PlatformState::get();
    if (state.syncUpload == upload) {
        // Still the latest sync: nothing newer flies, so its bookkeeping ends here.
        state.syncUpload.reset();
        core.isSyncing = false;
        if (!ok)
            zero_during_sync_counters();
    }
    run_all(upload->callbacks, ok);
    // What was sent is no longer needed, and tens of thousands of values take a frame
    // milliseconds to free: the store's thread frees them.
    if (!upload->values.empty())
        active_prefs().free_later(std::make_shared<const decltype(upload->values)>(std::exchange(upload->values, {})));
    if (!upload->scores.empty())
        active_prefs().free_later(std::make_shared<const decltype(upload->scores)>(std::exchange(upload->scores, {})));
    if (!core.resyncRequested || core.isSyncing)
        return;
    if (upload->stopped) {
        auto dropped = std::move(state.droppedSyncCallbacks);
        state.droppedSyncCallbacks.clear();
        core.resyncRequested = state.resyncFull = state.resyncGetGifts = false;
        run_all(dropped, false);
        return;
    }
    ZomiqRequests::PostSync({}, false, false);
}

// Every field of one sync's form up to its saved values, with what it uploads noted in `upload`.
void build_head(SyncForm& form, SyncUpload& upload, bool getGifts)
{
    ZomiqCore& core = ZomiqCore::get();
    form.add("request", std::string(names::Sync));
    if (getGifts) {
        form.add("getGifts", "1");
        form.add("show_ticket", flag(core.ShowTicket));
    }
    if (core.pendingOperation) {
        form.add("operation", *core.pendingOperation);
        form.add("operation_data", core.pendingOperationData.value_or(""));
    }
    form.add("GameId", core.GameId);
    form.add("version", std::to_string(core.Version));
    form.add("Monkey", flag(core.monkeyFlag));
    upload.events = EventCountQueue::BuildEventsModel();
    if (!upload.events.Events.empty())
        form.add("Events", engine::write_json(upload.events));
    if (!core.introducerCode.empty())
        form.add("int_code", core.introducerCode);
    form.add("DeviceInfo", ZomiqRequests::BuildDeviceInfo());
    form.add("IsFullSync", flag(upload.isFull));
    form.add("Devtoken", ZomiqRequests::StoredToken(names::DevToken));

    if (upload.carriedCredentials) {
        form.add("username", saved_or_pending(names::UserUsername, core.pendingUsername));
        {
            const std::string saved = StoredPasswordHash();
            form.add("password", saved.empty() ? core.pendingPassword : saved);
        }
        form.add("token", ZomiqRequests::StoredToken(names::LoginToken));
        const ScoresModel scores = ZomiqRequests::BuildScoresModel(core.scoreCount, false);
        if (!scores.Scores.empty())
            form.add("Scores", engine::write_json(scores));
        for (const auto& s : scores.Scores)
            upload.scores[s.type] = ScoreLists::All(kUnsentScores, s.type);
    }
}

// One listed key's entry of the upload, unless it is synced already (a plain sync).
std::optional<GameDataModel> read_saved_value(const std::string& key, SyncUpload& upload)
{
    if (key.empty())
        return std::nullopt;
    // A mark the list wrote "false" and the store still holds as written needs no checked read:
    // a game that changed its values since the last sync sends them with no read of any mark.
    if (!upload.isFull && !PlatformState::get().pendingSyncKeys.marked_unsynced(key)
        && SafeVar::GetString(key + "isSynced", "false") == "true")
        return std::nullopt;
    GameDataModel entry;
    entry.key = key;
    entry.value = ZomiqRequests::SavedValueText(key);
    upload.values[key] = entry.value;
    return entry;
}

bool logged_out_since(const SyncUpload& upload) { return upload.generation != PlatformState::get().sessionGeneration; }

// The saved values' field, written as the model's JSON a slice at a time: the list of keys is
// walked in place and each entry's text is added, and fed to the hash, as it is read.
class SavedValuesField {
public:
    explicit SavedValuesField(std::string listed) : listed_(std::move(listed))
    {
        const auto first = listed_.find(kListSeparator);
        at_ = first == std::string::npos ? std::string::npos : first + 1;
        keys_ = static_cast<std::size_t>(std::count(listed_.begin(), listed_.end(), kListSeparator));
    }
    // The list names no key: no field at all.
    bool none() const { return at_ == std::string::npos && text_.empty(); }
    bool done() const { return at_ == std::string::npos; }

    // Reads keys until the slice is over or none is left.
    void read(SyncUpload& upload, SyncForm& form, Slice& slice)
    {
        const std::size_t from = text_.size();
        if (text_.empty()) {
            text_ += kOpening;
            // Tens of thousands of values are not hashed again at every growth of the table.
            upload.values.reserve(upload.values.size() + keys_);
        }
        while (!done() && !slice.over()) {
            const auto end = listed_.find(kListSeparator, at_);
            const std::string key = listed_.substr(at_, end == std::string::npos ? std::string::npos : end - at_);
            at_ = end == std::string::npos ? std::string::npos : end + 1;
            if (auto entry = read_saved_value(key, upload)) {
                if (any_)
                    text_ += ',';
                append_entry_json(text_, *entry);
                any_ = true;
            }
        }
        if (done())
            text_ += kClosing;
        // Fed once a slice: every piece ends at a whole character, so the hash is the same.
        form.feed(std::string_view(text_).substr(from));
    }
    std::string take() { return std::move(text_); }

private:
    static constexpr std::string_view kOpening = "{\"game_data\":[";
    static constexpr std::string_view kClosing = "]}";
    std::string listed_;
    std::size_t at_ = std::string::npos;
    std::size_t keys_ = 0;
    std::string text_;
    bool any_ = false;
};

// Builds the form and sends it. The fields before the saved values are made inside the Sync
// call; the values are read in slices of the main thread's time from there on, each slice in
// one store transaction (never one across frames: other writers in between would join it).
// A log-out before the sending ends the sync unsent: its values belong to the user who left.
engine::Routine build_and_send(std::shared_ptr<SyncUpload> upload, bool getGifts)
{
    Slice slice(ZomiqRequests::syncBudget);
    SyncForm form;
    // One store transaction for the many protected reads of the form.
    active_prefs().batch([&] { build_head(form, *upload, getGifts); });
    ZomiqCore& core = ZomiqCore::get();
    const std::optional<std::string> operation = core.pendingOperation;
    const std::optional<std::string> operationData = core.pendingOperationData;

    if (upload->carriedCredentials) {
        SavedValuesField values(PlatformState::get().pendingSyncKeys.text());
        if (!values.none()) {
            for (;;) {
                active_prefs().batch([&] { values.read(*upload, form, slice); });
                if (values.done() || logged_out_since(*upload))
                    break;
                co_await engine::NextFrame{};
                slice = Slice(ZomiqRequests::syncBudget);
                if (logged_out_since(*upload))
                    break;
            }
            if (values.done()) {
                std::string text = values.take();
#ifndef NDEBUG
                engine::log_warning("data!");
                engine::log_warning(text);
#endif
                form.add_fed("data", std::move(text));
            }
        }
    }
    if (logged_out_since(*upload)) {
        engine::log_warning("a log-out came while the sync was being built; it is not sent");
        sync_ended(upload, false);
        co_return;
    }
    // The sending encodes the whole form: after a long read it gets a frame of its own.
    if (slice.used() > ZomiqRequests::syncBudget->per_frame / 2) {
        co_await engine::NextFrame{};
        if (logged_out_since(*upload)) {
            engine::log_warning("a log-out came while the sync was being built; it is not sent");
            sync_ended(upload, false);
            co_return;
        }
    }

    // Sent from here on: the operation leaves its queue with this request, not before (one
    // queued while the values were read stays for the next sync).
    if (core.pendingOperation == operation && core.pendingOperationData == operationData) {
        core.pendingOperation.reset();
        core.pendingOperationData.reset();
    }
    // Built apart: g++ 12 destroys an aggregate temporary of a co_await expression twice.
    ApiRequest request{core.URL + "/auth/Sync", std::move(form).signed_fields(), std::string(names::Sync), {}, {},
        [upload](bool ok) { sync_ended(upload, ok); }, upload->generation};
    co_await StartApiRequest(std::move(request));
}

} // namespace

void append_entry_json(std::string& out, const GameDataModel& entry)
{
    if (!plain_json_text(entry.id) || !plain_json_text(entry.key) || !plain_json_text(entry.value)
        || !plain_json_text(entry.date)) {
        out += engine::write_json(entry);
        return;
    }
    out += "{\"id\":\"";
    out += entry.id;
    out += "\",\"key\":\"";
    out += entry.key;
    out += "\",\"value\":\"";
    out += entry.value;
    out += "\",\"date\":\"";
    out += entry.date;
    out += "\"}";
}

std::string ZomiqRequests::SavedValueText(const std::string& key)
{
    if (key.empty())
        return {};
    switch (key.back()) {
    case 'i':
        return std::to_string(SafeVar::GetInt(key, 0));
    case 'f':
        return FloatText(SafeVar::GetFloat(key, 0));
    default:
        return SafeVar::GetString(key, "");
    }
}

void ZomiqRequests::PostSync(bool isFull) { PostSync({}, isFull, false); }

void ZomiqRequests::PostSync(SyncCallback onSynced, bool isFull, bool getGifts)
{
    ZomiqCore& core = ZomiqCore::get();
    PlatformState& state = PlatformState::get();
    if (core.isSyncing) {
        core.resyncRequested = true;
        state.resyncFull = state.resyncFull || isFull;
        state.resyncGetGifts = state.resyncGetGifts || getGifts;
        if (onSynced)
            state.droppedSyncCallbacks.push_back(std::move(onSynced));
        engine::log_warning("MultiRequest");
        return;
    }
    engine::Component* host = PlatformHost("the sync");
    if (!host) {
        ZomiqCore::InvokeSyncCallback(onSynced, false);
        return;
    }

    auto upload = std::make_shared<SyncUpload>();
    upload->isFull = isFull || state.resyncFull;
    getGifts = getGifts || state.resyncGetGifts;
    upload->callbacks = std::move(state.droppedSyncCallbacks);
    state.droppedSyncCallbacks.clear();
    if (onSynced)
        upload->callbacks.push_back(std::move(onSynced));
    upload->generation = state.sessionGeneration;
    upload->carriedCredentials = ZomiqRequests::HasCredentials();

    // In flight from here: later calls become the re-sync, and what changes while the values
    // are read is tracked as changed in flight.
    core.resyncRequested = state.resyncFull = state.resyncGetGifts = false;
    core.isSyncing = true;
    core.isFullSync = upload->isFull;
    zero_during_sync_counters();
    state.valuesChangedDuringSync.clear();
    state.syncUpload = upload;
    host->start_routine(build_and_send(upload, getGifts));
}

void ZomiqRequests::AddEventCount(const std::string& name, float amount)
{
    if (auto counted = EventCountQueue::AddEventCount(name, amount); !counted)
        engine::log_error("the event " + name + " is not counted: " + counted.error().message);
}

EventsModel ZomiqRequests::BuildEventsModel() { return EventCountQueue::BuildEventsModel(); }

void ZomiqRequests::ClearEventCounts() { EventCountQueue::ClearEventCounts(); }

ScoresModel ZomiqRequests::BuildScoresModel(int limit, bool savedSet) { return ScoreLists::BuildScoresModel(limit, savedSet); }

namespace {

// The answer worked out over frames, then written on the store's own thread.
engine::Routine prepare_and_write(std::shared_ptr<const Result> answer)
{
    co_await ServerAnswerHandler::PrepareSyncAnswer(answer);
    co_await ServerAnswerHandler::WriteSyncAnswer(answer);
}

} // namespace

void InstallSyncProtocol()
{
    ServerLink& link = ServerLink::get();
    link.PostSync = [](SyncCallback onSynced, bool isFull, bool getGifts) {
        ZomiqRequests::PostSync(std::move(onSynced), isFull, getGifts);
    };
    link.ApplySyncAnswer = ServerAnswerHandler::ApplySyncAnswer;
    link.PrepareSyncAnswer = prepare_and_write;
}
