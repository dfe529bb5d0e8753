#pragma once
// The list of game values waiting for the sync: the protected text "ZQData", every stored key
// once, each after a "/" ("/coinsi/speedf"). Kept in memory beside its stored copy, so that
// listing one more key costs the same however many are listed: no read, split or digest of the
// whole list per save. The stored copy keeps the form it always had (the text, its factor and
// its tag), and a key's listing is written in the caller's batch, with the value it lists.
//
// Inside a store batch the list is written once, as the batch commits, however many keys the
// batch lists. The copy in memory is trusted while the store's count of changes to the list
// stands, and read again whole when anything else wrote the list (a log-out, a rolled-back batch,
// another connection). The "false" marks it wrote are trusted the same way, by a count of changes
// to any mark, so that a save of a value listed and marked before reads nothing.
// Main thread only, like the rest of the platform's state.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/safe_var.h"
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
    // Marks a stored key's value as changed since the last sync: "false" under the key followed
    // by "isSynced". A mark this list wrote "false" that the store still holds as written is not
    // written again.
    engine::Status mark_unsynced(std::string_view key);
    // Whether the key's mark is one this list wrote "false" and the store still holds as written:
    // no read while no one else has written a mark since, else one small read of its tag.
    bool marked_unsynced(std::string_view key);
    // Many marks were set "true" (a sync's answer): the "false" marks known here are no longer
    // trusted, rather than each found changed by a read.
    void marks_rewritten();
    // Replaces the whole list ("" empties it).
    engine::Status assign(std::string text);
    // Drops the copy in memory; the next use reads the store.
    void forget() { loaded_ = false; }
    // The store was emptied: a write still to come at a commit is not made.
    void erased()
    {
        loaded_ = flush_pending_ = false;
        ++generation_;
        false_marks_.clear();
        current_marks_ = 0;
    }

private:
    void ensure_current();
    void reload(engine::PrefsStore& prefs, std::string stored_tag);
    void index_text();
    engine::PrefsStore& marks_store();
    // Writes the list now, or as the open batch commits.
    engine::Status store_list();
    engine::Status write(engine::PrefsStore& prefs);

    bool loaded_ = false;
    // Set while the open batch is to write the list at its commit.
    bool flush_pending_ = false;
    // Raised by erased(), so that a write asked for before it is not made.
    unsigned generation_ = 0;
    engine::PrefsStore* store_ = nullptr;
    std::string text_;
    // The elements of text_, each once, as places in it: indexing fifty thousand keys makes no
    // string of its own for any of them, so a list read again costs a scan, not a frame.
    class Elements {
    public:
        void clear();
        bool contains(const std::string& text, std::string_view element) const;
        // Adds the element text[at, at + size) unless an equal one is in already.
        void add(const std::string& text, std::size_t at, std::size_t size);

    private:
        struct Place {
            std::uint32_t at = kNone;
            std::uint32_t size = 0;
        };
        static constexpr std::uint32_t kNone = UINT32_MAX;
        std::size_t slot_of(const std::string& text, std::string_view element) const;
        void grow(const std::string& text);
        std::vector<Place> slots_;
        std::size_t count_ = 0;
    };
    Elements listed_;
    // The store's count of changes to the list when it was last read or written here.
    std::uint64_t version_ = 0;
    // The stored factor (0 when none is stored) and tag ("" when none is stored).
    int factor_ = 0;
    std::string tag_;
    // The running tag under the stored factor, none when no factor is stored.
    std::optional<SafeVarTextTag> digest_;
    // The "false" marks written here, by the key they mark (per store): the tag written, and the
    // store's count of changes to marks when that tag was last known to stand.
    struct FalseMark {
        std::string tag;
        std::uint64_t seen_at = 0;
        // marks_rewritten() moves the era: a mark of an earlier one is not trusted. Tens of
        // thousands of marks would take a frame milliseconds to free; they are written over.
        std::uint64_t era = 0;
    };
    std::unordered_map<std::string, FalseMark> false_marks_;
    std::uint64_t era_ = 0;
    // The marks of the current era.
    std::size_t current_marks_ = 0;
    // The store's count of changes to marks while it has moved only by this list's own marks:
    // every mark known here then stands as written.
    std::uint64_t own_marks_at_ = 0;
    const engine::PrefsStore* marks_store_ = nullptr;
};
