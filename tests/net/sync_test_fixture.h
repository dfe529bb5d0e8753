#pragma once
// The real sync against the fake server: the fixture user's answers, the sync answer tagged with
// the built-in secret, and helpers to change that answer and read what was sent.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/built_in_keys.h"
#include "core/zomiq.h"
#include "support/platform_server_fixture.h"

class SyncTest : public PlatformServerTest {
protected:
    using json = nlohmann::ordered_json;

    SyncTest() { test_support::serve_fixture_user(server, secret()); }

    static std::string secret() { return BuiltInKeys::get().SecretKey; }

    // The fixture's sync data record, to change before answering with it.
    static json fixture_data() { return json::parse(test_support::fixture_sync_envelope())["data"]; }

    // Every later sync is answered with this data, tagged.
    void answer_with(const json& data)
    {
        server.on("/auth/Sync", {200, test_support::tagged_sync_answer(test_support::ok_envelope(data), secret())});
    }
    void answer_once_with(const json& data)
    {
        server.once("/auth/Sync", {200, test_support::tagged_sync_answer(test_support::ok_envelope(data), secret())});
    }

    // Starts a sync; its verdict lands in `verdict`.
    void start_sync(std::optional<bool>& verdict, bool full = false, bool gifts = false)
    {
        Zomiq::Sync([&verdict](bool ok) { verdict = ok; }, full, gifts);
    }
    // One sync from start to verdict.
    std::optional<bool> sync(bool full = false, bool gifts = false)
    {
        std::optional<bool> verdict;
        start_sync(verdict, full, gifts);
        EXPECT_TRUE(run_until([&] { return verdict.has_value(); }));
        return verdict;
    }

    std::vector<test_support::RecordedRequest> sync_requests() const
    {
        std::vector<test_support::RecordedRequest> out;
        for (auto& r : server.requests())
            if (r.path == "/auth/Sync")
                out.push_back(r);
        return out;
    }
    test_support::RecordedRequest last_sync() const
    {
        auto all = sync_requests();
        return all.empty() ? test_support::RecordedRequest{} : all.back();
    }
    static std::vector<std::string> field_names(const test_support::RecordedRequest& r)
    {
        std::vector<std::string> names;
        for (auto& [k, v] : r.form)
            names.push_back(k);
        return names;
    }
    static std::string stored(std::string_view key) { return SafeVar::GetString(key, "<none>"); }
};
