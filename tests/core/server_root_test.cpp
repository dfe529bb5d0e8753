/*
 * Runs a table of addresses through IsAcceptedServerRoot, which takes https for named hosts but
 * plain http only when the host is this machine.
 */
#include "core/server_root.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerRootTest, HttpsAnywhereAndPlainHttpOnlyToThisMachine)
{
    struct Case {
        const char* root;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"https://platform.example.com", true},
        {"HTTPS://platform.example.com:8443", true},
        {"https://platform.example.com/api", true},
        {"http://127.0.0.1:8765", true},
        {"http://127.1.2.3", true},
        {"http://localhost:9000", true},
        {"http://[::1]:9000", true},
        {"http://example.org", false},
        {"http://127.0.0.1.example.org", false},
        {"http://localhost.example.org", false},
        {"http://localhost@example.org", false},
        {"https://user:pw@example.org", false},
        {"http://128.0.0.1", false},
        {"http://127.0.0.256", false},
        {"http://127.0.0", false},
        {"ftp://127.0.0.1", false},
        {"https://", false},
        {"platform.example.com", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        EXPECT_EQ(IsAcceptedServerRoot(c.root), c.accepted);
    }
}

} // namespace
