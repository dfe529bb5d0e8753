#pragma once
// Which languages are written in Arabic script. Their texts are shaped before they are drawn and
// read right to left; every other language is drawn as it comes, left to right.

#include <string_view>

// Persian ("fa") and Arabic ("ar").
inline bool arabic_script_language(std::string_view code) { return code == "fa" || code == "ar"; }
