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
    std::optional<std::string> xdg_data_dirs; // XDG_DATA_DIRS
};

// Reads XDG_DATA_HOME, XDG_DATA_DIRS and HOME (the account database when HOME is unset).
DataFolderEnvironment current_data_folder_environment();

// The app's data folder: `explicit_dir` when the command line gave one (--data-dir), else
// $XDG_DATA_HOME/<folder_name>, else ~/.local/share/<folder_name>; the app names its own folder.
// A relative XDG_DATA_HOME is ignored, as the XDG rules say. Fails only when no home folder is
// known at all. Creates nothing.
Expected<std::filesystem::path> resolve_data_folder(const std::optional<std::filesystem::path>& explicit_dir,
    const DataFolderEnvironment& env, std::string_view folder_name);

// Where a program's installed, read-only files are: for a program at PREFIX/bin/NAME,
// PREFIX/share/<relative> first (a build tree links such a folder beside its program's), then <relative> in each XDG data
// folder: $XDG_DATA_HOME (or ~/.local/share), then each of $XDG_DATA_DIRS (by default
// /usr/local/share and /usr/share). The first existing folder wins; finding none is an error
// that names every place looked in. So an installed copy runs wherever its prefix is, without
// a path built in.
Expected<std::filesystem::path> find_installed_folder(const std::filesystem::path& program, const std::filesystem::path& relative,
    const DataFolderEnvironment& env);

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
