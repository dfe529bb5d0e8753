#include "net/log_redaction.h"

#include <array>

#include <nlohmann/json.hpp>

#include "engine/services/json_binding.h"

namespace {

constexpr std::array<std::string_view, 6> kSecretNames = {"password", "passconf", "token", "Devtoken", "hash", "SecretKey"};
constexpr std::string_view kMask = "***";
// The length of the integrity tag in front of a sync answer.
constexpr std::size_t kSyncTagLength = 10;
constexpr std::size_t kMaxLoggedAnswer = 64u << 10;

void redact(nlohmann::json& value)
{
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (IsSecretName(it.key()))
                it.value() = kMask;
            else
                redact(it.value());
        }
    } else if (value.is_array()) {
        for (auto& element : value)
            redact(element);
    }
}

// "(N what)". Appended piece by piece: g++ 12 warns wrongly about "literal" + temporary at -O3.
std::string describe(std::string_view text, std::string_view what)
{
    std::string described = "(";
    described += std::to_string(text.size());
    described += ' ';
    described += what;
    described += ')';
    return described;
}

bool redact_object(std::string_view text, std::string& out)
{
    nlohmann::json object;
    if (!engine::parse_json_object(text, object))
        return false;
    redact(object);
    out = engine::dump_json(nlohmann::ordered_json(object));
    return true;
}

} // namespace

bool IsSecretName(std::string_view name)
{
    for (auto secret : kSecretNames)
        if (name == secret)
            return true;
    return false;
}

std::string RedactFormForLog(const engine::FormFields& fields)
{
    // Values are percent-encoded as on the wire, so no line break of a value reaches the log.
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty())
            out += '&';
        out += engine::percent_encode_segment(name) + '=';
        out += IsSecretName(name) ? std::string(kMask) : engine::percent_encode_segment(value);
    }
    return out;
}

std::string RedactAnswerForLog(std::string_view text)
{
    std::string out;
    // Long answers (picture lists, big syncs) are described, not parsed again for the log.
    if (text.size() > kMaxLoggedAnswer)
        return describe(text, "bytes, too long to log");
    if (redact_object(text, out))
        return out;
    if (text.size() > kSyncTagLength && redact_object(text.substr(kSyncTagLength), out))
        return std::string(text.substr(0, kSyncTagLength)) + out;
    return describe(text, "bytes that are not JSON");
}
