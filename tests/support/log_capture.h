#pragma once
// Collects the log lines at or above a level while it lives, and keeps them off stderr.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace test_support {

class LogCapture {
public:
    explicit LogCapture(engine::LogLevel least = engine::LogLevel::Warning)
    {
        engine::set_log_to_stderr(false);
        listener_ = engine::add_log_listener([this, least](engine::LogLevel level, std::string_view line) {
            if (level >= least)
                lines.emplace_back(line);
        });
    }
    ~LogCapture()
    {
        engine::remove_log_listener(listener_);
        engine::set_log_to_stderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

private:
    int listener_ = 0;
};

} // namespace test_support
