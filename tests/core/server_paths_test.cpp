/*
 * Checks that a value put into a server path stays inside its own slash-delimited segment, first
 * through EncodedPath alone and then through PictureAddress, which appends such segments to a root
 * address.
 */
#include "core/server_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerPathsTest, EachValueIsOneEncodedSegment)
{
    struct Case {
        std::string value;
        std::string segment;
    };
    // Dots are encoded only where the value is nothing but dots: a bare ".." would climb one
    // level, while "..a" is an ordinary name and stays as it is.
    const std::vector<Case> cases = {
        {"abc123", "abc123"},
        {"a/b?c#", "a%2Fb%3Fc%23"},
        {"..", "%2E%2E"},
        {".", "%2E"},
        {"...", "%2E%2E%2E"},
        {"..a", "..a"},
        {"a b&c=d", "a%20b%26c%3Dd"},
        {"\xd8\xb3", "%D8%B3"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(EncodedPath({c.value}), "/" + c.segment);
        EXPECT_EQ(EncodedPath({"x", c.value, "y"}), "/x/" + c.segment + "/y");
    }
    // An empty value still yields its slash, "/", whereas an empty list yields no slash.
    EXPECT_EQ(EncodedPath({}), "");
}

TEST(ServerPathsTest, PictureAddressEncodesTheNameAndTheExtension)
{
    EXPECT_EQ(PictureAddress("https://p.example.com", "88", 1, 512, 256, "png"), "https://p.example.com/general/pic/88/1/512/256/png");
    EXPECT_EQ(PictureAddress("https://p.example.com", "../etc", 1, 2, 3, "png?x=1"),
        "https://p.example.com/general/pic/..%2Fetc/1/2/3/png%3Fx%3D1");
}

} // namespace
