#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <map>

namespace engine {

namespace {

struct LogState {
    LogLevel level = LogLevel::Info;
    bool to_stderr = true;
    std::ofstream file;
    std::map<int, LogListener> listeners;
    int next_id = 1;
    bool in_listener = false;
};

LogState& state()
{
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
    return "?";
}

void log(LogLevel level, std::string_view message)
{
    LogState& s = state();
    if (level < s.level)
        return;
    if (s.to_stderr)
        std::fprintf(stderr, "[%s] %.*s\n", to_string(level), static_cast<int>(message.size()), message.data());
    if (s.file.is_open()) {
        s.file << '[' << to_string(level) << "] " << message << '\n';
        s.file.flush();
    }
    // A listener that logs would recurse; its own lines go to the sinks above only.
    if (s.in_listener)
        return;
    s.in_listener = true;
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

void set_log_file(const std::filesystem::path& file)
{
    LogState& s = state();
    if (s.file.is_open())
        s.file.close();
    if (file.empty())
        return;
    s.file.open(file, std::ios::app);
    if (!s.file.is_open())
        std::fprintf(stderr, "[warning] cannot open log file %s\n", file.string().c_str());
}

void set_log_to_stderr(bool on) { state().to_stderr = on; }

int add_log_listener(LogListener listener)
{
    LogState& s = state();
    int id = s.next_id++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void remove_log_listener(int id) { state().listeners.erase(id); }

} // namespace engine
