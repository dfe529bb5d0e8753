#pragma once
// The list of game values waiting for the sync: the protected text "ZQData", every stored key
// once, each after a "/" ("/coinsi/speedf"). Kept in memory beside its stored copy, so that
// listing one more key costs the same however many are listed: no read, split or digest of the
// whole list per save. The stored copy keeps the form it always had (the text, its factor and
// its tag), and a key's listing is written in the caller's batch, with the value it lists.
//
// The copy in memory is checked against the stored tag at every use (one small read) and read
// again whole when anything else wrote the list (the sync answer, a log-out, a rolled-back
// batch). Main thread only, like the rest of the platform's state.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/md5.h"
#include "engine/core/expected.h"

namespace engine {
class PrefsStore;
}

class PendingSyncKeys {
public:
    static constexpr std::string_view kKey = "ZQData";

    // The elements after the first (the empty text before the leading "/"), in stored order;
    // empty elements between adjacent separators stay.
    std::vector<std::string> keys();
    // The stored text, "" when there is none.
    const std::string& text();
    bool contains(std::string_view key);
    // Lists `key` at the end unless an element equals it already. Fails (logged by the store)
    // when the write could not land; nothing is listed then.
    engine::Status add(std::string_view key);
    // Drops the copy in memory; the next use reads the store.
    void forget() { loaded_ = false; }

private:
    void ensure_current();
    void reload(engine::PrefsStore& prefs, std::string stored_tag);

    bool loaded_ = false;
    const engine::PrefsStore* store_ = nullptr;
    std::string text_;
    std::unordered_set<std::string> listed_;
    // The stored factor (0 when none is stored) and tag ("" when none is stored).
    int factor_ = 0;
    std::string tag_;
    // Over the decimal factor and the text: the tag's text is factor, value, key secret, key.
    Md5Prefix digest_;
};
