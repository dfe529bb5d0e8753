#pragma once
// The text of laid-out lines, for tests that check where a label breaks its lines.

#include <string>
#include <vector>

#include "engine/render/text_layout.h"

inline std::string line_text(const engine::TextLine& line)
{
    std::string s;
    for (const engine::TextRun& r : line.runs)
        s += r.utf8;
    return s;
}

inline std::vector<std::string> lines_of(const engine::TextLayout& layout)
{
    std::vector<std::string> out;
    for (const engine::TextLine& l : layout.lines)
        out.push_back(line_text(l));
    return out;
}
