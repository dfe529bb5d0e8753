#pragma once
// The platform keeps several lists as one stored text with "/" between the elements ("/a/b").

#include <string>
#include <string_view>
#include <vector>

inline constexpr char kListSeparator = '/';

// Every element between separators, empty ones included: "/a//b" gives "", "a", "", "b".
std::vector<std::string> split_list(std::string_view text);
