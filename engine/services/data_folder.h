#pragma once
// Where the app keeps its own files (preferences, cached pictures, screenshots, logs): one data
// folder per user. Only works out the path; reading and writing inside it is files.h.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/expected.h"

namespace engine {

// The parts of the environment the data folder depends on, so that tests can state them.
struct DataFolderEnvironment {
    std::optional<std::string> xdg_data_home; // XDG_DATA_HOME
    std::optional<std::string> home;          // HOME, or the account's home folder
};

// Reads XDG_DATA_HOME and HOME (the account database when HOME is unset).
DataFolderEnvironment current_data_folder_environment();

// The app's data folder: `explicit_dir` when the command line gave one (--data-dir), else
// $XDG_DATA_HOME/<folder_name>, else ~/.local/share/<folder_name>; the app names its own folder.
// A relative XDG_DATA_HOME is ignored, as the XDG rules say. Fails only when no home folder is
// known at all. Creates nothing.
Expected<std::filesystem::path> resolve_data_folder(const std::optional<std::filesystem::path>& explicit_dir,
    const DataFolderEnvironment& env, std::string_view folder_name);

} // namespace engine
