/*
 * Checks that an installation gets one random-looking identifier, stored in a file in its data
 * folder and read back on later calls. Each test uses its own temporary folder and prepares a
 * missing, valid, damaged or unwritable state before asking for the id.
 */
#include "engine/services/device_id.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/services/files.h"
#include "support/temp_dir.h"

namespace {

// The form the loader returns: exactly 32 characters, lower-case hexadecimal only.
bool looks_like_id(const std::string& id)
{
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(DeviceId, MadeOnceAndKept)
{
    test_support::TempDir dir;
    const auto folder = dir / "fresh" / "storybook"; // not there yet
    auto first = engine::load_or_create_device_id(folder);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(looks_like_id(*first)) << *first;
    auto again = engine::load_or_create_device_id(folder);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *first);

    // Another installation gets another id.
    auto other = engine::load_or_create_device_id(dir / "other");
    ASSERT_TRUE(other.has_value());
    EXPECT_NE(*other, *first);
}

TEST(DeviceId, IdInCapitalsIsKept)
{
    test_support::TempDir dir;
    // The id is returned in lower case while the file keeps its capitals, so a valid file is not
    // rewritten.
    const std::string capitals = "ABCDEF0123456789ABCDEF0123456789";
    std::ofstream(dir / engine::kDeviceIdFile) << capitals << "\n";
    auto id = engine::load_or_create_device_id(dir.path());
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(*id, "abcdef0123456789abcdef0123456789");
    EXPECT_EQ(engine::read_text_file(dir / engine::kDeviceIdFile).value_or(""), capitals + "\n");
}

TEST(DeviceId, DamagedFileIsReplaced)
{
    test_support::TempDir dir;
    engine::set_log_to_stderr(false);
    // The contents fail in different ways: empty, wrong characters, right length but starting with
    // G, too short, and 34 digits instead of 32. Opening the stream truncates the file, so no
    // round sees the id stored by the one before.
    for (const char* content : {"", "not an id", "GBCDEF0123456789ABCDEF0123456789", "0123", "0123456789abcdef0123456789abcdef00"}) {
        std::ofstream(dir / engine::kDeviceIdFile) << content;
        auto id = engine::load_or_create_device_id(dir.path());
        ASSERT_TRUE(id.has_value());
        EXPECT_TRUE(looks_like_id(*id)) << content;
        auto kept = engine::read_text_file(dir / engine::kDeviceIdFile);
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(*kept, *id + "\n");
    }
    // A file where the folder should be: the id still serves this run.
    std::ofstream(dir / "blocked") << "x";
    auto unstored = engine::load_or_create_device_id(dir / "blocked");
    engine::set_log_to_stderr(true);
    ASSERT_TRUE(unstored.has_value());
    EXPECT_TRUE(looks_like_id(*unstored));
}

} // namespace
