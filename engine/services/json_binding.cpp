#include "engine/services/json_binding.h"

namespace engine {

Status parse_json_object(std::string_view text, nlohmann::json& object)
{
    // Nothing may come before the object: a sync answer is a tag glued to the front of its JSON,
    // and such a text must not pass for a bare answer.
    // Blanks and a UTF-8 byte-order mark before it are no content: servers often send them.
    std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '\n' || text[start] == '\r'))
        ++start;
    text.remove_prefix(start);
    if (text.empty() || text.front() != '{')
        return make_error("JSON text does not start with an object");
    try {
        object = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's own message quotes the input; the byte offset is enough to find the fault
        // and keeps stored secrets out of the log.
        return make_error("JSON text is not valid at byte " + std::to_string(start + e.byte));
    } catch (const nlohmann::json::exception&) {
        // A number beyond the range of a double is as invalid as any other fault.
        return make_error("JSON text holds a number out of range");
    }
    return Ok{};
}

std::string dump_json(const nlohmann::ordered_json& value)
{
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace engine
