#pragma once
// What one sync request carried, kept beside it until its answer has been handled. The answer
// confirms exactly this much: amounts counted, scores set and values changed while the request
// was on its way stay pending for the next sync.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/callbacks.h"
#include "core/data_models.h"
#include "core/score_lists.h"
#include "core/server_link.h"

// The answer worked out ahead of its application (net/sync_answer.cpp).
struct PreparedSyncAnswer;

struct SyncUpload {
    bool isFull = false;
    // The request was built with credentials; only then may its answer write the user's data.
    bool carriedCredentials = false;
    int generation = 0;
    EventsModel events;
    // The saved values sent, by stored key, as sent.
    std::unordered_map<std::string, std::string> values;
    // Every unsent score of each type the request listed, as stored when it was built.
    std::map<std::string, std::vector<ScoreEntry>> scores;
    // Run with the verdict once the answer has been handled: the caller's and those of the calls
    // dropped before this request was sent.
    std::vector<SyncCallback> callbacks;
    // The answer stopped the handling (version gate, integrity test, a log-out meanwhile): no
    // follow-up sync.
    bool stopped = false;
    // What was worked out of the answer before it is applied, kept for its application.
    std::shared_ptr<PreparedSyncAnswer> prepared;
    // What came of the answer's write on the store's own thread, once it is known; the handler's
    // application of that answer hands it out.
    std::optional<ServerLink::SyncApplied> written;
    const Result* writtenFor = nullptr;
};
