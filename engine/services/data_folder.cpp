/*
 * Picks folders by precedence from a snapshot of the environment, and holds one folder for a
 * single owner with a file lock. The snapshot is taken first and passed in, so resolving a folder
 * reads no variables itself; only a relative explicit folder also depends on the current
 * directory, and the installed search on the disk. Candidate paths go through one normalizing step
 * before they are returned or named in an error. Nothing here creates the data folder, so it has
 * to exist between resolving it and locking it.
 */
#include "engine/services/data_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

std::optional<std::string> env_value(const char* name)
{
    // A variable set to an empty text counts as unset, so callers fall through to their next
    // choice.
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

std::optional<std::string> account_home()
{
    // sysconf gives -1 when the system states no limit; 16384 bytes then stand in. The strings in
    // `entry` point into `buffer`, so the home folder is copied out before the buffer goes.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr
        || found->pw_dir == nullptr || *found->pw_dir == '\0')
        return std::nullopt;
    return std::string(found->pw_dir);
}

// Without a trailing separator, so that every caller sees the same text for the same folder.
std::filesystem::path tidy(const std::filesystem::path& path)
{
    std::filesystem::path normal = path.lexically_normal();
    // "/a/b/" normalizes to a path with an empty last part, whose parent is "/a/b". The root also
    // has no filename and must stay "/".
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal;
}

} // namespace

DataFolderEnvironment current_data_folder_environment()
{
    DataFolderEnvironment env;
    env.xdg_data_home = env_value("XDG_DATA_HOME");
    env.home = env_value("HOME");
    env.xdg_data_dirs = env_value("XDG_DATA_DIRS");
    if (!env.home)
        env.home = account_home();
    return env;
}

Expected<std::filesystem::path> resolve_data_folder(const std::optional<std::filesystem::path>& explicit_dir,
    const DataFolderEnvironment& env, std::string_view folder_name)
{
    // Unlike the environment's folders, an explicit one may be relative: it is taken from the
    // current directory.
    if (explicit_dir && !explicit_dir->empty())
        return tidy(std::filesystem::absolute(*explicit_dir));
    if (env.xdg_data_home && !env.xdg_data_home->empty() && std::filesystem::path(*env.xdg_data_home).is_absolute())
        return tidy(std::filesystem::path(*env.xdg_data_home) / folder_name);
    if (env.home && !env.home->empty() && std::filesystem::path(*env.home).is_absolute())
        return tidy(std::filesystem::path(*env.home) / ".local" / "share" / folder_name);
    return make_error("no data folder: neither XDG_DATA_HOME nor a home folder is set (use --data-dir)");
}

Expected<std::filesystem::path> find_installed_folder(const std::filesystem::path& program, const std::filesystem::path& relative,
    const DataFolderEnvironment& env)
{
    std::vector<std::filesystem::path> places;
    // Two steps up from /opt/x/bin/app give /opt/x, hence /opt/x/share/<relative>.
    if (program.is_absolute() && program.has_parent_path())
        places.push_back(tidy(program.parent_path().parent_path() / "share" / relative));
    if (env.xdg_data_home && std::filesystem::path(*env.xdg_data_home).is_absolute())
        places.push_back(tidy(std::filesystem::path(*env.xdg_data_home) / relative));
    else if (env.home && std::filesystem::path(*env.home).is_absolute())
        places.push_back(tidy(std::filesystem::path(*env.home) / ".local" / "share" / relative));
    // Relative entries are ignored, as the XDG rules say.
    const std::string dirs = env.xdg_data_dirs && !env.xdg_data_dirs->empty() ? *env.xdg_data_dirs : "/usr/local/share:/usr/share";
    // The last entry ends at the text's size, since min turns npos into it; start then passes the
    // size and the loop stops. Empty entries, as in "/a::/b", are not absolute and drop out.
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path dir = dirs.substr(start, end - start);
        if (dir.is_absolute())
            places.push_back(tidy(dir / relative));
        start = end + 1;
    }
    std::string tried;
    for (const std::filesystem::path& place : places) {
        std::error_code ec;
        // With the error code, a place that cannot be examined counts as absent instead of
        // throwing.
        if (std::filesystem::is_directory(place, ec))
            return place;
        tried += (tried.empty() ? "" : ", ") + place.string();
    }
    return make_error("cannot find " + relative.string() + " (looked in " + tried + ")");
}

Expected<DataFolderLock> DataFolderLock::take(const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / kDataFolderLockFile;
    // O_CLOEXEC keeps the descriptor out of programs this process executes; an inherited copy
    // would hold the lock after this one closes.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return make_error("cannot lock " + folder.string() + ": " + std::strerror(errno));
    // flock, not fcntl locks: it also keeps a second lock in the same process out, and the
    // system lets go of it when the process dies.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, as close may change errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return make_error("another storybook is using " + folder.string());
        return make_error("cannot lock " + folder.string() + ": " + std::strerror(err));
    }
    return DataFolderLock(fd);
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept
{
    // Closing the old descriptor lets go of the folder held so far; on self-assignment that would
    // drop the very lock being kept.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

DataFolderLock::~DataFolderLock()
{
    // A moved-from lock holds -1 and closes nothing. The lock file itself stays on disk.
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace engine
