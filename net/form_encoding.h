#pragma once
// The body of one form post, encoded off the main thread when the form is long (a sync of
// thousands of values runs to megabytes, whose encoding would take a frame several
// milliseconds); a short one is encoded at once. The thread touches nothing but the form it was
// given. While it runs it counts as in flight on the HTTP client (HttpClient::begin_answer_work).
//
//     auto encoding = FormEncoding::start(std::move(fields), client);
//     if (!encoding->is_done())
//         co_await encoding;
//     if (auto body = encoding->take())
//         client.post_encoded_form(address, std::move(*body));

#include <memory>
#include <optional>
#include <string>

#include "engine/services/http.h"
#include "net/off_thread_work.h"

class FormEncoding : public OffThreadWork<std::optional<std::string>> {
public:
    // Forms with at least this many bytes of names and values are encoded off the main thread.
    static constexpr std::size_t kThreadBytes = 64u << 10;

    static std::shared_ptr<FormEncoding> start(engine::FormFields fields, engine::HttpClient& client);

    // The body (encode_form), once it is done; taken once. None when it could not be made.
    std::optional<std::string> take();
};
