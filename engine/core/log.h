#pragma once
// The engine log: lines with a time and a level, written to standard error and, once a file is
// set, to a log file in the data folder. Listeners see every line (the on-screen log view is
// one). Never log a secret: keys, tokens and passwords stay out of every line.
//
// A line reads "2027-01-04T18:03:51.123Z [info] message" (UTC, milliseconds). The log file is
// private (0600) and bounded: when a line would take it past its limit it becomes NAME.1 (the
// one older file, replacing the last) and a new NAME is started, so the last limit's worth of
// lines is always kept and the two files never hold more than twice the limit. Any thread may log
// (a library loading on its own thread says when it is missing): lines are written one at a time,
// and a listener may be called on that thread.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

using LogListener = std::function<void(LogLevel, std::string_view)>;

void log(LogLevel level, std::string_view message);
inline void log_debug(std::string_view m) { log(LogLevel::Debug, m); }
inline void log_info(std::string_view m) { log(LogLevel::Info, m); }
inline void log_warning(std::string_view m) { log(LogLevel::Warning, m); }
inline void log_error(std::string_view m) { log(LogLevel::Error, m); }

// Lines below this level are dropped everywhere. Info by default.
void set_log_level(LogLevel level);
// Whether lines of this level are kept: a costly line (a large answer, redacted) is built only then.
bool log_enabled(LogLevel level);

inline constexpr std::uintmax_t kLogFileLimit = 1u << 20;
// Opens (appending) the log file; an empty path closes it. A file already at its limit is moved
// to NAME.1 first. A file that cannot be opened is reported on standard error and logging goes
// on without it.
void set_log_file(const std::filesystem::path& file, std::uintmax_t limit_bytes = kLogFileLimit);
// The name of the older file kept beside a log file.
std::filesystem::path older_log_file(const std::filesystem::path& file);
// Standard error output can be silenced (tests that provoke errors on purpose keep it quiet).
void set_log_to_stderr(bool on);
// Returns an id for remove_log_listener.
int add_log_listener(LogListener listener);
void remove_log_listener(int id);

const char* to_string(LogLevel level);
// A whole line as the log writes it, newline included.
std::string format_log_line(std::chrono::system_clock::time_point when, LogLevel level, std::string_view message);

} // namespace engine
