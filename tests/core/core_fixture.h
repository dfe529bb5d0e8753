#pragma once
// A fresh platform core per test: a real preferences store in a temp folder as the active
// store, a known built-in key, seeded factors, content read from the temp folder and the quit
// request counted instead of acted on.

#include <gtest/gtest.h>

#include "core/built_in_keys.h"
#include "core/core_services.h"
#include "core/event_count_queue.h"
#include "core/from_zomiq.h"
#include "core/platform_reset.h"
#include "core/safe_var.h"
#include "core/zomiq_core.h"
#include "engine/services/prefs.h"
#include "support/temp_dir.h"

class CoreTest : public testing::Test {
protected:
    static constexpr const char* kTestSF = "Ab3dEf9!";

    CoreTest()
    {
        reset_all();
        BuiltInKeys::get().SF = kTestSF;
        auto& services = CoreServices::get();
        services.prefs = &store;
        services.content_dir = dir / "content";
        services.quit = [this] { ++quit_requests; };
        SafeVar::RND().seed(1234);
    }
    ~CoreTest() override { reset_all(); }

    static void reset_all() { ResetPlatformState(); }

    // The amount counted for one event, or -1 when it is not listed.
    float counted(std::string_view name) const
    {
        for (const auto& e : EventCountQueue::BuildEventsModel().Events)
            if (e.key == name)
                return e.value;
        return -1;
    }

    test_support::TempDir dir;
    engine::PrefsStore store{dir / "prefs.db"};
    int quit_requests = 0;
};
