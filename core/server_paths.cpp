#include "core/server_paths.h"

#include "engine/services/http.h"

std::string EncodedPath(std::initializer_list<std::string_view> segments)
{
    std::string path;
    for (auto segment : segments) {
        path += '/';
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
