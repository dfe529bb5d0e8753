#include "net/form_encoding.h"

#include <exception>
#include <utility>

std::shared_ptr<FormEncoding> FormEncoding::start(engine::FormFields fields, engine::HttpClient& client)
{
    auto encoding = std::make_shared<FormEncoding>();
    std::size_t bytes = 0;
    for (const auto& [name, value] : fields)
        bytes += name.size() + value.size();
    if (bytes < kThreadBytes) {
        encoding->shared_->body = engine::encode_form(fields);
        encoding->shared_->done = true;
        return encoding;
    }
    encoding->thread_ = std::thread(
        [shared = encoding->shared_, fields = std::move(fields), work = client.begin_answer_work()]() mutable {
            try {
                shared->body = engine::encode_form(fields);
            } catch (const std::exception&) {
                // Out of memory, the only thing encoding throws: no body, and nothing is sent.
                shared->body.reset();
            }
            fields = {};
            // Done before the client stops counting it: whoever saw the client idle finds it done.
            shared->done.store(true, std::memory_order_release);
            work.reset();
        });
    return encoding;
}

bool FormEncoding::is_done() const { return shared_->done.load(std::memory_order_acquire); }

std::optional<std::string> FormEncoding::take()
{
    if (thread_.joinable())
        thread_.join();
    return std::exchange(shared_->body, std::nullopt);
}

FormEncoding::~FormEncoding()
{
    if (thread_.joinable())
        thread_.join();
}
