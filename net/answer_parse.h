#pragma once
// The reading of one server answer: the envelope parsed from its text and, for an "OK" answer
// of a list the app caches, the text the cache keeps. A long answer (a list of thousands of
// rows) is read on a thread of its own, so the frame it arrives in does not carry it; a short
// one is read at once. The thread touches nothing but its own copy of the text; the routine
// that waits for it picks the reading up on the main thread. While it runs it counts as in
// flight on the HTTP client (HttpClient::begin_answer_work).
//
//     auto reading = AnswerParse::start(http->text(), tag, client);
//     if (!reading->is_done())
//         co_await reading;
//     ReadAnswer answer = reading->take();
//
// A sync answer is read whole first, then as its 10-character tag followed by the envelope; the
// reading hands both parts back, and the tag is tested later, on the main thread, before any of
// the answer is applied.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/data_models.h"
#include "engine/core/expected.h"
#include "net/off_thread_work.h"

struct ReadAnswer {
    engine::Expected<Result> envelope;    // the error says where the text stopped being JSON
    std::optional<std::string> cacheText; // what the list cache of the answer's tag keeps
    // A sync answer read as tag and envelope: the tag, and the envelope's text it covers.
    std::optional<std::string> syncTag;
    std::string syncBody;
};

// Reads `text` as the answer to a request of `tag` (the work itself, on whichever thread).
ReadAnswer ReadAnswerText(std::string_view text, std::string_view tag);

class AnswerParse : public OffThreadWork<ReadAnswer> {
public:
    // Answers at least this long are read off the main thread (a list of several hundred rows).
    static constexpr std::size_t kThreadBytes = 64u << 10;

    static std::shared_ptr<AnswerParse> start(std::string_view text, std::string_view tag, engine::HttpClient& client);

    // The reading, once it is done; taken once.
    ReadAnswer take();
};
