#include "core/server_paths.h"

#include "engine/services/http.h"

std::string EncodedPath(std::initializer_list<std::string_view> segments)
{
    std::string path;
    for (auto segment : segments) {
        path += '/';
        // "." and ".." are left as they are by percent-encoding, and the client would resolve
        // them into a climb to another folder; encoded, they are plain text.
        if (!segment.empty() && segment.find_first_not_of('.') == std::string_view::npos) {
            for (std::size_t i = 0; i < segment.size(); ++i)
                path += "%2E";
            continue;
        }
        path += engine::percent_encode_segment(segment);
    }
    return path;
}

std::string PictureAddress(std::string_view root, std::string_view id, int kind, int width, int height,
    std::string_view extension)
{
    return std::string(root) + "/general/pic"
        + EncodedPath({id, std::to_string(kind), std::to_string(width), std::to_string(height), extension});
}
