#include "net/sync_request.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "core/core_services.h"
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

// The sync's form: fields in order, each value also appended to the hash text; "hash" last.
class SyncForm {
public:
    void add(std::string key, std::string value)
    {
        hash_text_ += value;
        fields_.emplace_back(std::move(key), std::move(value));
    }
    engine::FormFields signed_fields() &&
    {
        fields_.emplace_back("hash", ZomiqCore::Md5Hex(hash_text_));
        return std::move(fields_);
    }

private:
    engine::FormFields fields_;
    std::string hash_text_;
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
    if (core.syncUpload == upload) {
        // Still the latest sync: nothing newer flies, so its bookkeeping ends here.
        core.syncUpload.reset();
        core.isSyncing = false;
        if (!ok)
            zero_during_sync_counters();
    }
    run_all(upload->callbacks, ok);
    if (!core.resyncRequested || core.isSyncing)
        return;
    if (upload->stopped) {
        auto dropped = std::move(core.droppedSyncCallbacks);
        core.droppedSyncCallbacks.clear();
        core.resyncRequested = core.resyncFull = core.resyncGetGifts = false;
        run_all(dropped, false);
        return;
    }
    ZomiqRequests::PostSync({}, false, false);
}

// The form of one sync, with what it uploads noted in `upload`; `data` holds the saved values
// read beforehand, none when the list of keys was empty.
SyncForm build_form(SyncUpload& upload, bool getGifts, const std::optional<GameSaveModel>& data)
{
    SyncForm form;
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
        if (data) {
            const std::string text = engine::write_json(*data);
#ifndef NDEBUG
            engine::log_warning("data!");
            engine::log_warning(text);
#endif
            form.add("data", text);
        }
    }

    return form;
}

// One listed key's entry of the upload, unless it is synced already (a plain sync).
void read_saved_value(const std::string& key, SyncUpload& upload, GameSaveModel& data)
{
    if (key.empty() || (!upload.isFull && SafeVar::GetString(key + "isSynced", "false") == "true"))
        return;
    GameDataModel entry;
    entry.key = key;
    entry.value = ZomiqRequests::SavedValueText(key);
    upload.values[key] = entry.value;
    data.game_data.push_back(std::move(entry));
}

bool logged_out_since(const SyncUpload& upload) { return upload.generation != ZomiqCore::get().sessionGeneration; }

// Reads the saved values a slice per frame, each slice in one store transaction (never one
// across frames: other writers in between would join it), then builds the form and sends it.
// A log-out before the sending ends the sync unsent: its values belong to the user who left.
engine::Routine build_and_send(std::shared_ptr<SyncUpload> upload, bool getGifts)
{
    std::optional<GameSaveModel> data;
    if (upload->carriedCredentials) {
        const auto keys = ZomiqCore::GetPendingSyncKeys();
        if (!keys.empty())
            data.emplace();
        const std::size_t perFrame = std::max<std::size_t>(1, ZomiqRequests::syncValuesPerFrame);
        for (std::size_t at = 0; at < keys.size();) {
            if (at > 0)
                co_await engine::NextFrame{};
            if (logged_out_since(*upload))
                break;
            const std::size_t end = std::min(keys.size(), at + perFrame);
            active_prefs().batch([&] {
                for (; at < end; ++at)
                    read_saved_value(keys[at], *upload, *data);
            });
        }
        // The form (scores, events, the values' text) gets a frame of its own after a long read.
        if (keys.size() > perFrame / 2 && !logged_out_since(*upload))
            co_await engine::NextFrame{};
    }
    if (logged_out_since(*upload)) {
        engine::log_warning("a log-out came while the sync was being built; it is not sent");
        sync_ended(upload, false);
        co_return;
    }

    ZomiqCore& core = ZomiqCore::get();
    SyncForm form;
    // One store transaction for the many protected reads of the form.
    active_prefs().batch([&] { form = build_form(*upload, getGifts, data); });
    // Sent from here on: the operation leaves its queue with this request, not before.
    core.pendingOperation.reset();
    core.pendingOperationData.reset();
    // Built apart: g++ 12 destroys an aggregate temporary of a co_await expression twice.
    ApiRequest request{core.URL + "/auth/Sync", std::move(form).signed_fields(), std::string(names::Sync), {}, {},
        [upload](bool ok) { sync_ended(upload, ok); }, upload->generation};
    co_await StartApiRequest(std::move(request));
}

} // namespace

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
    if (core.isSyncing) {
        core.resyncRequested = true;
        core.resyncFull = core.resyncFull || isFull;
        core.resyncGetGifts = core.resyncGetGifts || getGifts;
        if (onSynced)
            core.droppedSyncCallbacks.push_back(std::move(onSynced));
        engine::log_warning("MultiRequest");
        return;
    }
    engine::Component* host = PlatformHost("the sync");
    if (!host) {
        ZomiqCore::InvokeSyncCallback(onSynced, false);
        return;
    }

    auto upload = std::make_shared<SyncUpload>();
    upload->isFull = isFull || core.resyncFull;
    getGifts = getGifts || core.resyncGetGifts;
    upload->callbacks = std::move(core.droppedSyncCallbacks);
    core.droppedSyncCallbacks.clear();
    if (onSynced)
        upload->callbacks.push_back(std::move(onSynced));
    upload->generation = core.sessionGeneration;
    upload->carriedCredentials = ZomiqRequests::HasCredentials();

    // In flight from here: later calls become the re-sync, and what changes while the values
    // are read is tracked as changed in flight.
    core.resyncRequested = core.resyncFull = core.resyncGetGifts = false;
    core.isSyncing = true;
    core.isFullSync = upload->isFull;
    zero_during_sync_counters();
    core.valuesChangedDuringSync.clear();
    core.syncUpload = upload;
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

void InstallSyncProtocol()
{
    ServerLink& link = ServerLink::get();
    link.PostSync = [](SyncCallback onSynced, bool isFull, bool getGifts) {
        ZomiqRequests::PostSync(std::move(onSynced), isFull, getGifts);
    };
    link.ApplySyncAnswer = ServerAnswerHandler::ApplySyncAnswer;
    link.PrepareSyncAnswer = ServerAnswerHandler::PrepareSyncAnswer;
}
