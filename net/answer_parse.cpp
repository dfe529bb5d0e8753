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
    if (text.size() < kThreadBytes) {
        parse->shared_->result.emplace(ReadAnswerText(text, tag));
        parse->shared_->done = true;
        return parse;
    }
    parse->thread_ = std::thread([shared = parse->shared_, text = std::string(text), tag = std::string(tag),
                                  work = client.begin_answer_work()]() mutable {
        try {
            shared->result.emplace(ReadAnswerText(text, tag));
        } catch (const std::exception&) {
            // Out of memory, the only thing the reading throws: no envelope, as for a bad text.
            shared->result.emplace(ReadAnswer{engine::make_error("the answer could not be read"), std::nullopt});
        }
        text = {};
        // The reading freed thousands of small blocks in this thread's own heap, which would
        // otherwise stay resident under the rows and pictures that follow: hand them back.
        malloc_trim(0);
        // Done before the client stops counting it: whoever saw the client idle finds it done.
        shared->done.store(true, std::memory_order_release);
        work.reset();
    });
    return parse;
}

bool AnswerParse::is_done() const { return shared_->done.load(std::memory_order_acquire); }

ReadAnswer AnswerParse::take()
{
    if (thread_.joinable())
        thread_.join();
    if (!shared_->result)
        return ReadAnswer{engine::make_error("the answer was read already"), std::nullopt};
    ReadAnswer read = std::move(*shared_->result);
    shared_->result.reset();
    return read;
}

AnswerParse::~AnswerParse()
{
    if (thread_.joinable())
        thread_.join();
}
