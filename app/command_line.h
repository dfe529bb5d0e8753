#pragma once
// The storybook command line.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool help = false;
    // Stop after this many frames; none runs until quit.
    std::optional<long> frames;
    std::filesystem::path screenshot;
    std::filesystem::path data_dir;
    std::string server;
    // The scene to start in instead of the first one; checked against the registered scenes.
    std::string scene;
};

struct ParsedCommandLine {
    CommandLine options;
    std::string error; // empty when the command line is valid
};

// Checks every value it can before the app starts: numbers, the server's URL, the screenshot's
// folder and kind. A mistake is an error text, never a silent default.
ParsedCommandLine parse_command_line(const std::vector<std::string>& args);

// Why `url` cannot be the server (an http or https URL with a host); empty when it can.
std::string server_url_problem(std::string_view url);

// What the help shows as the defaults.
struct UsageDefaults {
    std::string data_dir; // empty when no home folder is known
    std::string server;
};
std::string usage_text(const UsageDefaults& defaults);
