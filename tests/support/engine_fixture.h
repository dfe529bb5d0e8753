/*
 * Builds a fresh engine for each test, with a fixed seed so that runs repeat, and moves it on only
 * when the test calls frames. Lines of level Warning and above are collected for
 * logged_containing.
 */
#pragma once
// A running engine for one test, on the virtual clock, plus a log capture.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

class EngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        engine::EngineConfig config;
        config.seed = 1234;
        engine_ = std::make_unique<engine::Engine>(config);
        // Added after the engine is made, so lines logged while it is being built are not
        // collected.
        listener_ = engine::add_log_listener([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Warning)
                logged_.emplace_back(line);
        });
        engine::set_log_to_stderr(false);
    }
    void TearDown() override
    {
        // The engine goes first, while the listener is still there to collect what it logs on
        // shutdown.
        engine_.reset();
        engine::remove_log_listener(listener_);
        engine::set_log_to_stderr(true);
    }

    engine::Engine& eng() { return *engine_; }
    // Runs n frames of dt seconds each.
    void frames(int n, double dt = 1.0 / 60.0)
    {
        for (int i = 0; i < n; ++i)
            engine_->step(dt);
    }
    bool logged_containing(std::string_view part) const
    {
        for (auto& l : logged_)
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> logged_;
    int listener_ = 0;
};
