#include "net/answer_parse.h"

#include <malloc.h>

#include <exception>
#include <utility>

#include "core/request_names.h"
#include "engine/services/http.h"
#include "engine/services/json_binding.h"
#include "net/server_answer_handler.h"

namespace {

constexpr std::size_t kSyncTagLength = 10;

ReadAnswer read_sync_answer(std::string_view text)
{
    ReadAnswer read{engine::parse_json<Result>(text), std::nullopt};
    if (read.envelope || text.size() < kSyncTagLength)
        return read;
    std::string body(text.substr(kSyncTagLength));
    auto tagged = engine::parse_json<Result>(body);
    if (!tagged)
        return read;
    read.envelope = std::move(tagged);
    read.syncTag = std::string(text.substr(0, kSyncTagLength));
    read.syncBody = std::move(body);
    return read;
}

} // namespace

ReadAnswer ReadAnswerText(std::string_view text, std::string_view tag)
{
    if (tag == RequestNames::Sync)
        return read_sync_answer(text);
    ReadAnswer read{engine::parse_json<Result>(text), std::nullopt};
    if (read.envelope && read.envelope->result == "OK" && ServerAnswerHandler::CacheKeyOf(tag))
        read.cacheText = ServerAnswerHandler::CacheTextOf(*read.envelope);
    return read;
}

std::shared_ptr<AnswerParse> AnswerParse::start(std::string_view text, std::string_view tag, engine::HttpClient& client)
{
    auto parse = std::make_shared<AnswerParse>();
    const bool offThread = text.size() >= kThreadBytes;
    if (!offThread) {
        parse->run(false, client, [&] { return ReadAnswerText(text, tag); }, [] {});
        return parse;
    }
    parse->run(true, client,
        [text = std::string(text), tag = std::string(tag)] {
            try {
                return ReadAnswerText(text, tag);
            } catch (const std::exception&) {
                // Out of memory, the only thing the reading throws: no envelope, as for a bad text.
                return ReadAnswer{engine::make_error("the answer could not be read"), std::nullopt};
            }
        },
        // The reading freed thousands of small blocks in this thread's own heap, which would
        // otherwise stay resident under the rows and pictures that follow: hand them back.
        [] { malloc_trim(0); });
    return parse;
}

ReadAnswer AnswerParse::take()
{
    if (auto read = take_result())
        return std::move(*read);
    return ReadAnswer{engine::make_error("the answer was read already"), std::nullopt};
}
