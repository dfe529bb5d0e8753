#pragma once
// The engine log: lines with a level, written to standard error and, once a file is set, to a log
// file in the data folder. Listeners see every line (the on-screen log view is one). Never log a
// secret: keys, tokens and passwords stay out of every line.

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
// Opens (appending) the log file; an empty path closes it. A file that cannot be opened is
// reported on standard error and logging goes on without it.
void set_log_file(const std::filesystem::path& file);
// Standard error output can be silenced (tests that provoke errors on purpose keep it quiet).
void set_log_to_stderr(bool on);
// Returns an id for remove_log_listener.
int add_log_listener(LogListener listener);
void remove_log_listener(int id);

const char* to_string(LogLevel level);

} // namespace engine
