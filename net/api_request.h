#pragma once
// The request transport: one routine per server operation, run on the platform's host
// component. It sends the form (or a GET), turns the answer into the envelope `latestResult`,
// hands it to the answer handler and runs exactly one of the caller's callbacks:
//
//   outcome                      tag "Sync"        other tags
//   could not reach the server   onSync(false)     onFail, or onSuccess when onFail is empty
//   answer with an envelope      onSync(verdict)   onSuccess, whatever the answer says
//   answer with no envelope      onSync(false)     onFail, or onSuccess when onFail is empty
//
// An answer that is no envelope (and a sync answer that is neither a plain nor a tagged one) is
// never handled as the previous answer again: `latestResult` becomes the connection-error
// envelope and the sync flag is cleared for a sync. The answers to "gameInfo" are no envelope
// by design; they are cached as they are and end with onSuccess.
//
// A long answer (a list of thousands of rows, a sync of thousands of values) is read on a thread
// of its own (answer_parse.h); a list's cache is written in the frame the reading is picked up
// in, and the answer handled, callback and all, in the next; a sync answer's tag and envelope
// go on to its working out over frames. A short one is handled in the frame it arrives in. An
// answer whose reading outlasts a log-out is dropped like any other. A long form is encoded on
// a thread of its own too (form_encoding.h) and not sent after a log-out meanwhile.

#include <optional>
#include <string>
#include <string_view>

#include "core/callbacks.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/services/http.h"

// Longest answer text taken as an envelope; anything longer is refused as malformed.
inline constexpr std::size_t kMaxAnswerBytes = 8u << 20;

struct ApiRequest {
    std::string address;                    // the server root plus the path
    std::optional<engine::FormFields> form; // none sends a GET
    std::string tag;
    SuccessCallback onSuccess;
    FailCallback onFail;
    SyncCallback onSync; // only the sync request passes one
    // The session the request was made in; -1 takes the current one when it starts. An answer
    // arriving after a log-out is dropped as one that could not reach the server.
    int generation = -1;
};

// The routine of one request; it has not run yet. Start it on the platform's host.
engine::Routine StartApiRequest(ApiRequest request);
engine::Routine ApiRequestRoutine(ApiRequest request);

// The running `routineHost`, or null (logged with `what`) when the platform has not started.
engine::Component* PlatformHost(std::string_view what);

// Starts the request on `routineHost`. Without a started platform nothing is sent: it is logged
// and the request ends as one that could not reach the server.
void LaunchApiRequest(ApiRequest request);
