#pragma once
// Paths on the platform server built from values that came from outside (ids, counts, data
// keys, language codes, search texts, picture names). Each value becomes exactly one path
// segment, percent-encoded, so none can end its segment, climb a folder or start a query;
// plain letters and digits go unchanged.

#include <initializer_list>
#include <string>
#include <string_view>

// "/a/b/c" from the segments a, b, c, each percent-encoded; "" for no segments.
std::string EncodedPath(std::initializer_list<std::string_view> segments);

// The address of a picture on the server: root + "/general/pic/" + id, kind, width, height and
// extension as segments.
std::string PictureAddress(std::string_view root, std::string_view id, int kind, int width, int height,
    std::string_view extension);
