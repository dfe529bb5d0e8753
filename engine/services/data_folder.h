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

inline constexpr const char* kDataFolderLockFile = "storybook.lock";

// Holds the data folder for one running app: the store, the logs and the cached files are
// written by one process at a time. Let go when destroyed, or by the system when the process
// ends, however it ends.
class DataFolderLock {
public:
    // Fails, saying "another storybook is using DIR", while another lock on the folder is held
    // (by another process or in this one); fails with the reason when the lock file cannot be made.
    static Expected<DataFolderLock> take(const std::filesystem::path& folder);
    DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    ~DataFolderLock();

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace engine
