/*
 * Measures a form to choose where it is encoded, then hands the body over once through take.
 */
#include "net/form_encoding.h"

#include <exception>
#include <utility>

std::shared_ptr<FormEncoding> FormEncoding::start(engine::FormFields fields, engine::HttpClient& client)
{
    auto encoding = std::make_shared<FormEncoding>();
    std::size_t bytes = 0;
    for (const auto& [name, value] : fields)
        bytes += name.size() + value.size();
    // The size is summed beforehand because the capture below moves the fields away.
    encoding->run(bytes >= kThreadBytes, client,
        [fields = std::move(fields)]() -> std::optional<std::string> {
            try {
                return engine::encode_form(fields);
            } catch (const std::exception&) {
                // Out of memory, the only thing encoding throws: no body, and nothing is sent.
                return std::nullopt;
            }
        },
        [] {});
    return encoding;
}

std::optional<std::string> FormEncoding::take()
{
    auto body = take_result();
    // Nothing to take and a failed encoding both come out as nullopt.
    return body ? std::move(*body) : std::nullopt;
}
