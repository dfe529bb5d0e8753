#pragma once
// ServerAnswerHandler: what each server answer changes on the device, chosen by the request tag
// the transport wrote into the answer's `type`. It caches the answers of the list requests for
// the facade's getters, keeps the login token, asks for a full sync after money moved on the
// server, and reacts to the sync answer's error codes. The "OK" sync answer itself is applied
// through the server link's sync applier.
//
// Only a sync answer clears the one-sync-in-flight flag: an unrelated answer that cleared it
// would let two syncs fly at once.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_models.h"
#include "core/process_wide.h"
#include "core/server_link.h"
#include "engine/core/routine.h"

class ServerAnswerHandler {
public:
    ServerAnswerHandler() = delete;

    // Whether the list cache of an answer is still to be written by HandleAnswer.
    enum class ListCache { Write, Written };
    // Applies one answer; returns whether its `result` is exactly "OK" (for a sync answer,
    // whether it was also applied). `Written`: StoreListCache has stored this answer already.
    static bool HandleAnswer(const Result& answer, ListCache cache = ListCache::Write);
    // Stores an "OK" list answer in its cache: `cacheText` when the answer's reading made it
    // (CacheTextOf the same answer), else the text made now. Other answers store nothing.
    static void StoreListCache(const Result& answer, const std::optional<std::string>& cacheText = std::nullopt);
    // The text the list cache keeps of an answer: its data, every field written.
    static std::string CacheTextOf(const Result& answer);

    // ---- The "OK" sync answer (sync_answer.cpp) ----
    // Sets downloadUrl from the answer's game record; true when its min_version is at most the
    // app's version. A record without a readable min_version passes.
    static bool IsVersionAccepted(const Result& answer);
    // Whether syncAnswerTag is the first 10 characters of Md5Hex(syncAnswerBody + SecretKey),
    // compared in constant time. An answer without a tag fails.
    static bool IsSyncTagValid();
    // Merges the server's saved values: after a full sync the server's value wins and is marked
    // synced; otherwise an equal value is marked synced and a different one left to go up again.
    // Keys the platform may not take from the server are refused (logged).
    static void MergeGameData(const std::vector<GameDataModel>& entries, bool isFull);
    // Whether the server may write this key: a game value (ending in "i", "s" or "f") or a
    // confirmed wallet part, and none of the platform's own keys or protected entries.
    static bool IsMergeableKey(std::string_view key);
    // Applies an "OK" sync answer to what the sync in flight uploaded, in one store transaction.
    // What PrepareSyncAnswer worked out for this answer is used; what it did not is done now.
    static ServerLink::SyncApplied ApplySyncAnswer(const Result& answer);
    // Works an "OK" sync answer out ahead of its application, a slice per frame from the next
    // frame on (the caches' texts, then saved values in slices of `ZomiqRequests::syncBudget`),
    // reading and computing only; ends a frame before the answer is to be applied. Nothing is
    // prepared for an answer that fails its integrity test. Values changed meanwhile are worked
    // out again when the answer is applied.
    static engine::Routine PrepareSyncAnswer(std::shared_ptr<const Result> answer);
    // Applies an answer PrepareSyncAnswer worked out, its one transaction committed on the
    // store's own thread, and waits a frame at a time for the commit, so that the verdict is
    // known before the answer is handled; ApplySyncAnswer then gives what came of it. The saved
    // values' rows are first staged for that thread a slice a frame, out of sight of the reads
    // (the game reads what it had until the write), so that the write's own frame does only
    // what changed meanwhile. Does nothing for an answer not worked out ahead: ApplySyncAnswer
    // does all of that one; nor after a log-out meanwhile.
    static engine::Routine WriteSyncAnswer(std::shared_ptr<const Result> answer);

    // The currency caps of the last applied answer, as received.
    inline static ProcessWide<std::string> maxCoin{"0"};
    inline static ProcessWide<std::string> maxGem{"0"};
    inline static ProcessWide<std::string> maxUMoney{"0"};
    // The re-login dialog's action: loads the login scene.
    static void OpenLoginScene();
    // The preference key that caches "OK" answers of a list type, or none.
    static std::optional<std::string_view> CacheKeyOf(std::string_view type);
};
