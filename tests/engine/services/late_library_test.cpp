#include "engine/services/late_library.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/mixer_api.h"
#include "engine/core/log.h"
#include "engine/render/picture.h"
#include "engine/services/http.h"

namespace {

using engine::LateLibrary;

// Two functions of the C maths library, one by a name it does not have.
struct MathApi {
    double (*cos)(double) = nullptr;
    double (*missing)(double) = nullptr;
    const char* missing_name = "no_such_function_here";

    template <class Visit>
    void for_each(Visit&& visit)
    {
        visit(cos, "cos");
        visit(missing, missing_name);
    }
};

TEST(LateLibrary, LoadsOnFirstUseOrOnItsThreadAndNamesWhatIsMissing)
{
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "loaded on its thread" : "loaded on first use");
        LateLibrary maths("libm.so.6");
        if (background) {
            maths.load_in_background();
            maths.load_in_background(); // a second start is a no-op
        }
        EXPECT_NE(maths.handle(), nullptr);
        EXPECT_TRUE(maths.ready());
        EXPECT_EQ(maths.error(), "");

        MathApi api;
        EXPECT_FALSE(maths.resolve(api)) << "one name is missing";
        ASSERT_NE(api.cos, nullptr);
        EXPECT_DOUBLE_EQ(api.cos(0), 1.0);
        EXPECT_EQ(api.missing, nullptr);
        EXPECT_NE(maths.error().find("no_such_function_here"), std::string::npos) << maths.error();

        api.missing_name = "cos";
        EXPECT_TRUE(maths.resolve(api));
    }
}

// What follows the load runs on the loading thread, can use the handle there, and is done
// before ready() says so.
TEST(LateLibrary, WhatFollowsABackgroundLoadRunsOnItsThreadFirst)
{
    LateLibrary maths("libm.so.6");
    std::thread::id ran_on;
    void* seen = nullptr;
    MathApi api;
    api.missing_name = "sin";
    bool resolved = false;
    maths.load_in_background([&] {
        ran_on = std::this_thread::get_id();
        seen = maths.handle();
        resolved = maths.resolve(api);
    });
    EXPECT_NE(maths.handle(), nullptr);
    while (!maths.ready())
        std::this_thread::yield();
    EXPECT_NE(ran_on, std::this_thread::get_id());
    EXPECT_EQ(seen, maths.handle());
    EXPECT_TRUE(resolved);
    ASSERT_NE(api.cos, nullptr);
    EXPECT_DOUBLE_EQ(api.cos(0), 1.0);
}

// Loaded in turn: one thread for all, in the order given; a library already loaded is left out.
TEST(LateLibrary, LibrariesLoadedInTurnShareOneThreadInOrder)
{
    LateLibrary loaded_before("libm.so.6");
    ASSERT_NE(loaded_before.handle(), nullptr);
    LateLibrary first("libm.so.6");
    LateLibrary second("libstorybook-no-such-library.so.9");
    std::vector<std::pair<std::string, std::thread::id>> order;
    std::mutex order_mutex;
    auto note = [&](std::string name) {
        return [&, name] {
            std::lock_guard lock(order_mutex);
            order.emplace_back(name, std::this_thread::get_id());
        };
    };
    LateLibrary::load_in_turn({{&first, note("first")}, {&loaded_before, note("again")}, {&second, note("second")}});
    EXPECT_NE(first.handle(), nullptr);
    EXPECT_EQ(second.handle(), nullptr);
    while (!first.ready() || !second.ready())
        std::this_thread::yield();
    std::lock_guard lock(order_mutex);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].first, "first");
    EXPECT_EQ(order[1].first, "second");
    EXPECT_EQ(order[0].second, order[1].second);
    EXPECT_NE(order[0].second, std::this_thread::get_id());
}

// A library missing when it loads on its thread is logged from that thread, while the main
// thread logs too: every line arrives whole.
TEST(LateLibrary, AMissingLibraryIsLoggedFromItsLoadingThread)
{
    std::vector<std::string> lines;
    const int listener = engine::add_log_listener([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    engine::set_log_to_stderr(false);
    LateLibrary none("libstorybook-no-such-library.so.9");
    none.load_in_background([&] { EXPECT_EQ(none.functions<MathApi>("maths is off: "), nullptr); });
    for (int i = 0; !none.ready(); ++i)
        engine::log_info("main " + std::to_string(i));
    engine::set_log_to_stderr(true);
    engine::remove_log_listener(listener);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("maths is off: cannot load libstorybook-no-such-library.so.9", 0) == 0;
    }), 1);
}

TEST(LateLibrary, ALibraryThatIsNotThereIsAnErrorNotACrash)
{
    for (const bool background : {false, true}) {
        LateLibrary none("libstorybook-no-such-library.so.9");
        if (background)
            none.load_in_background();
        EXPECT_EQ(none.handle(), nullptr);
        EXPECT_EQ(none.handle(), nullptr) << "tried once, the same answer after";
        EXPECT_NE(none.error().find("cannot load libstorybook-no-such-library.so.9"), std::string::npos) << none.error();
        MathApi api;
        EXPECT_FALSE(none.resolve(api));
        EXPECT_EQ(api.cos, nullptr);
    }
}

// The libraries the engine loads late are there (the functions each needs are checked by the
// tests of what uses them: sound, HTTP, pictures).
TEST(LateLibrary, TheEnginesLateLibrariesAreThere)
{
    EXPECT_NE(engine::mixer(), nullptr) << engine::sound_library().error();
    EXPECT_EQ(engine::sound_library().error(), "");
    EXPECT_NE(engine::http_library().handle(), nullptr) << engine::http_library().error();
    EXPECT_NE(engine::picture_library().handle(), nullptr) << engine::picture_library().error();
}

} // namespace
