#pragma once
// The storybook command line.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool help = false;
    // Stop after this many frames; none runs until quit.
    std::optional<long> frames;
    std::filesystem::path screenshot;
    std::filesystem::path data_dir;
    std::string server;
};

struct ParsedCommandLine {
    CommandLine options;
    std::string error; // empty when the command line is valid
};

ParsedCommandLine parse_command_line(const std::vector<std::string>& args);
const char* usage_text();
