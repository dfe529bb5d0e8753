#include "engine/services/json_binding.h"

namespace engine {

Status parse_json_object(std::string_view text, nlohmann::json& object)
{
    // Nothing may come before the object: a sync answer is a tag glued to the front of its JSON,
    // and such a text must not pass for a bare answer.
    if (text.empty() || text.front() != '{')
        return make_error("JSON text does not start with an object");
    try {
        object = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's own message quotes the input; the byte offset is enough to find the fault
        // and keeps stored secrets out of the log.
        return make_error("JSON text is not valid at byte " + std::to_string(e.byte));
    }
    return Ok{};
}

std::string dump_json(const nlohmann::ordered_json& value)
{
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace engine
