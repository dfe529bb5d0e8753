/*
 * Judges a server root by its text alone; nothing is resolved or contacted. The root is lowercased
 * once, then cut into scheme, authority and host, each cut working on what the last one left. With
 * a host present, https passes at once, while http must also match a loopback name or address.
 */
#include "core/server_root.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    // tolower is undefined for negative values, so each char goes in as unsigned.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The host of an authority "host[:port]" or "[v6][:port]"; empty when it is malformed.
std::string host_of(std::string_view authority)
{
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos)
            return {};
        // The brackets stay in the result, so the caller compares with "[::1]".
        return std::string(authority.substr(0, close + 1));
    }
    return std::string(authority.substr(0, authority.find(':')));
}

bool is_loopback_v4(std::string_view host)
{
    // Four decimal parts of at most three digits, the first 127.
    int parts = 0;
    std::size_t start = 0;
    while (start <= host.size()) {
        // Without a further dot the part runs to the end, and `start` becomes size + 1, which ends
        // the loop. "127.0.0." leaves an empty last part and is refused.
        const auto dot = std::min(host.find('.', start), host.size());
        const auto part = host.substr(start, dot - start);
        // These tests come first so that stoi below can neither throw nor overflow.
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        if (std::stoi(std::string(part)) > 255 || (parts == 0 && part != "127"))
            return false;
        ++parts;
        start = dot + 1;
    }
    return parts == 4;
}

} // namespace

bool IsAcceptedServerRoot(std::string_view root)
{
    const std::string text = lower(root);
    const auto scheme_end = text.find("://");
    if (scheme_end == std::string::npos)
        return false;
    const std::string scheme = text.substr(0, scheme_end);
    // Viewing `text` itself matters: text.substr would return a temporary and leave the view
    // dangling.
    const std::string_view rest = std::string_view(text).substr(scheme_end + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos)
        return false;
    const std::string host = host_of(authority);
    if (host.empty())
        return false;
    if (scheme == "https")
        return true;
    return scheme == "http" && (host == "localhost" || host == "[::1]" || is_loopback_v4(host));
}
