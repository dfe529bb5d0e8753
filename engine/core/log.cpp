/*
 * Stamps each message with a UTC time and a level and passes it to standard error, a size-bounded
 * file and the registered listeners. One shared state holds all three sinks behind a recursive
 * mutex; only the level is read outside that lock, so dropped lines cost one atomic load. The file
 * part counts its own bytes and moves the full file aside before a line that would pass the limit.
 * Listeners run last, still under the mutex, and get the bare message without stamp or newline.
 */
#include "engine/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <system_error>

namespace engine {

namespace {

// The log file as a descriptor opened for appending, with the size it has reached.
class LogFile {
public:
    LogFile() = default;
    // The object owns its descriptor: a copy would close the same number a second time, by then
    // perhaps another file's.
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile() { close(); }

    bool open(const std::filesystem::path& file, std::uintmax_t limit)
    {
        close();
        path_ = file;
        limit_ = limit;
        if (!open_descriptor())
            return false;
        // The size comes from the file on disk, so what earlier runs wrote counts towards the
        // limit. Rotating can lose the descriptor, which is why the result is tested again below.
        if (size_ >= limit_)
            rotate();
        return fd_ >= 0;
    }

    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        size_ = 0;
    }

    bool is_open() const { return fd_ >= 0; }

    void write(const std::string& line)
    {
        if (fd_ < 0)
            return;
        // A line longer than the whole limit keeps its start, so the bound holds.
        const std::string_view text = line.size() <= limit_ ? std::string_view(line) : std::string_view(line).substr(0, limit_ - 1);
        // A cut line loses its own newline, so one byte is set aside for a new one. With a limit
        // of 100, a 150-byte line keeps 99 bytes and gets a newline, 100 in all.
        const bool cut = text.size() < line.size();
        // An empty file is never rotated: that would replace the older copy with nothing. With a
        // limit of 100 and 90 bytes written, a 10-byte line still fits and an 11-byte line rotates
        // first.
        if (size_ > 0 && size_ + text.size() + (cut ? 1 : 0) > limit_) {
            rotate();
            if (fd_ < 0)
                return;
        }
        write_all(text);
        if (cut)
            write_all("\n");
    }

private:
    void write_all(std::string_view text)
    {
        std::size_t done = 0;
        // A write may take fewer bytes than asked, so the loop goes on from where the last one
        // stopped; a call interrupted by a signal is simply repeated.
        while (done < text.size()) {
            const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            done += static_cast<std::size_t>(n);
        }
        size_ += done;
    }

    // Private whatever the umask, and an existing file made private too.
    bool open_descriptor()
    {
        // O_APPEND places each write at the current end of the file, and O_CLOEXEC keeps the
        // descriptor out of programs started by exec.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return false;
        ::fchmod(fd_, 0600);
        struct stat st {};
        size_ = ::fstat(fd_, &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
        return true;
    }

    void rotate()
    {
        ::close(fd_);
        // Cleared before the reopening, so that a failure leaves the file reading as closed. Later
        // lines then skip it until set_log_file opens one again.
        fd_ = -1;
        std::error_code ec;
        // The rename replaces an older copy already there, so one such copy at most is kept.
        std::filesystem::rename(path_, older_log_file(path_), ec);
        if (ec) {
            // Kept going without the older copy: the file starts over rather than grow.
            std::filesystem::resize_file(path_, 0, ec);
        }
        if (!open_descriptor())
            std::fprintf(stderr, "[warning] cannot reopen log file %s\n", path_.string().c_str());
    }

    std::filesystem::path path_;
    std::uintmax_t limit_ = kLogFileLimit;
    int fd_ = -1;
    std::uintmax_t size_ = 0;
};

// Lines come from the main thread, and from the library-loading thread when a library or one of
// its functions is missing: one at a time. Recursive, for a listener that logs.
struct LogState {
    std::recursive_mutex mutex;
    std::atomic<LogLevel> level{LogLevel::Info};
    bool to_stderr = true;
    LogFile file;
    std::map<int, LogListener> listeners;
    int next_id = 1;
    // Read and written under the mutex, which stays held while listeners run, so only a log call
    // made from inside a listener finds it true.
    bool in_listener = false;
};

LogState& state()
{
    // Built at the first call, so logging also works from the constructors of other static
    // objects.
    static LogState s;
    return s;
}

} // namespace

const char* to_string(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    // Reached only by a value cast from outside the enum.
    return "?";
}

std::string format_log_line(std::chrono::system_clock::time_point when, LogLevel level, std::string_view message)
{
    const auto since_epoch = when.time_since_epoch();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count() % 1000;
    std::tm utc {};
    ::gmtime_r(&seconds, &utc);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
        utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis < 0 ? millis + 1000 : millis));
    std::string line;
    // Stamp, brackets, the longest level name and the newline take 24 + 2 + 7 + 2 + 1 = 36
    // characters, so 40 spares a second allocation.
    line.reserve(message.size() + 40);
    line += stamp;
    line += " [";
    line += to_string(level);
    line += "] ";
    line += message;
    line += '\n';
    return line;
}

void log(LogLevel level, std::string_view message)
{
    LogState& s = state();
    if (level < s.level)
        return;
    std::lock_guard lock(s.mutex);
    if (s.to_stderr || s.file.is_open()) {
        const std::string line = format_log_line(std::chrono::system_clock::now(), level, message);
        if (s.to_stderr)
            std::fputs(line.c_str(), stderr);
        s.file.write(line);
    }
    // A listener that logs would recurse; its own lines go to the sinks above only.
    if (s.in_listener)
        return;
    s.in_listener = true;
    // Loops over a copy, because a listener may add or remove listeners while it runs. Such a
    // change counts from the next line on: one removed during this round can still be called for
    // it.
    auto listeners = s.listeners;
    for (auto& [id, fn] : listeners) {
        try {
            fn(level, message);
        } catch (...) {
            // A failing listener must not take the log down with it.
        }
    }
    s.in_listener = false;
}

void set_log_level(LogLevel level) { state().level = level; }

bool log_enabled(LogLevel level) { return level >= state().level; }

std::filesystem::path older_log_file(const std::filesystem::path& file)
{
    std::filesystem::path older = file;
    older += ".1";
    return older;
}

void set_log_file(const std::filesystem::path& file, std::uintmax_t limit_bytes)
{
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.file.close();
    if (file.empty())
        return;
    if (!s.file.open(file, limit_bytes))
        std::fprintf(stderr, "[warning] cannot open log file %s\n", file.string().c_str());
}

void set_log_to_stderr(bool on)
{
    std::lock_guard lock(state().mutex);
    state().to_stderr = on;
}

int add_log_listener(LogListener listener)
{
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Ids count up from 1 and a removed one is not handed out again, so a stale id cannot remove a
    // newer listener.
    int id = s.next_id++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void remove_log_listener(int id)
{
    // Called from another thread, this waits for a running round to end, so the listener is not
    // called again once it returns.
    std::lock_guard lock(state().mutex);
    state().listeners.erase(id);
}

} // namespace engine
