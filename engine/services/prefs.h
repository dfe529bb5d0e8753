#pragma once
// The preferences store: integers, floats and texts by key, kept in one SQLite file (WAL).
// Not for large data or anything that needs queries; cached JSON texts are its biggest values.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/expected.h"

namespace engine {

class PrefsStore {
public:
    // Opens or creates the store file, private to the user (0600). A damaged file (not a
    // database, failing its integrity check, or one that cannot take a write) is moved aside
    // under a name no other file holds, logged, and a fresh store is used in its place. A busy
    // file is waited for a few seconds and never moved aside; when it stays busy, or the folder
    // cannot hold a store, the preferences live in memory for this run (logged).
    explicit PrefsStore(std::filesystem::path file);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // A missing key, or a key stored as another kind, gives the caller's default. Small rows
    // (texts up to 256 bytes), and keys found missing, are kept in memory once read or written:
    // reading one again is a lookup, with one check outside a batch that no other connection
    // has committed since (that check costs nearly what reading the row does).
    int get_int(std::string_view key, int fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0) const;
    std::string get_string(std::string_view key, std::string_view fallback = "") const;
    bool has_key(std::string_view key) const;

    // Writing a key replaces its value and its kind.
    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);

    // One value for set_many: its kind is the alternative it holds.
    struct Row {
        std::string key;
        std::variant<int, float, std::string> value;
    };
    // Writes the rows in order as one batch, as the setters would, several rows per statement:
    // a thousand values land in a fraction of the time the single setters take. A few rows
    // outside a batch are one statement, a transaction of its own, costing about one set_int.
    Status set_many(const std::vector<Row>& rows);
    // The same, taking the rows: a batch for the store's thread keeps them without a copy.
    Status set_many(std::vector<Row>&& rows);

    void delete_key(std::string_view key);
    void delete_all();

    // Runs `writes` as one transaction: all of its writes land or none do. An exception thrown by
    // `writes` rolls the transaction back and propagates. Batches nest: the outermost one commits.
    // Fails (logged) when the batch could not start, one of its writes failed or it could not
    // commit; nothing of it landed then.
    Status batch(const std::function<void()>& writes);

    // A batch too long for a frame: `writes` run as in batch(), on the calling thread, but the
    // transaction is committed on the store's own thread with a connection of its own, and the
    // call returns without waiting for it. Until the commit the file holds what it held before
    // (for other connections and after a crash), while this store's reads already give what the
    // writes left, from a layer in memory. Writes made meanwhile queue behind it and land after
    // it, each batch whole; the main connection never waits on the thread. A store without that
    // thread (in memory), or a call inside an open batch, commits as batch() does.
    struct BackgroundWrite {
        std::uint64_t id = 0;
    };
    BackgroundWrite batch_in_background(const std::function<void()>& writes);

    // Rows gathered ahead of a batch for the store's thread, a slice at a time over frames, out
    // of sight of the reads and of the file. The batch that takes them (batch_in_background
    // below) puts them in sight in one move, its own writes after them, and commits them all
    // as one transaction. A group of them can still be left out until then. Dropping them
    // unused stores nothing.
    class StagedRows {
    public:
        StagedRows();
        ~StagedRows();
        StagedRows(StagedRows&&) noexcept;
        StagedRows& operator=(StagedRows&&) noexcept;
        // Rows gathered, left-out ones included.
        std::size_t rows() const;
        // Leaves the rows of one group (a number stage() returned) out of the batch.
        void drop(std::size_t group);
        // Room for this many rows, made at once rather than as they come (each growth of the
        // index moves all of it, in one slice).
        void reserve(std::size_t rows);

    private:
        friend class PrefsStore;
        struct Data;
        std::shared_ptr<Data> data_;
    };
    // Runs `writes` with every write of this store going to `staged` as one group instead, not
    // to an open batch (a batch inside it only groups); reads do not see them. Returns
    // the group's number. An exception leaves the group out and propagates.
    std::size_t stage(StagedRows& staged, const std::function<void()>& writes);
    // batch_in_background with the staged rows first: the call costs what `writes` cost, not
    // what the staged rows would. Without the store's thread, or inside an open batch, the
    // staged rows are written with `writes` as one ordinary batch.
    BackgroundWrite batch_in_background(StagedRows staged, const std::function<void()>& writes);
    // The rows this store keeps in memory learn many staged rows a step at a time, up to `rows`
    // a call, while their batch is under way; true once none is left. Once begun, the batch
    // counts as under way (background_outcome) until they are all in, or until no call has
    // come for a second. Without a call, every kept row is forgotten at the commit instead, and
    // read again from the file as asked for.
    bool take_in_staged_rows(std::size_t rows);
    // Memory that would take a frame milliseconds to free (a large answer's working out) is
    // freed on the store's thread; without that thread it is freed at once.
    void free_later(std::shared_ptr<const void> memory);
    // The outcome once the commit has been made or refused, handed out once; none while it is
    // under way. A refused batch is gone from the reads as well (the watched count moves).
    std::optional<Status> background_outcome(BackgroundWrite write);

    // A count that moves whenever a watched key may have changed: a write or delete of it through
    // this store, a delete of all, a rolled-back batch, or a commit by another connection. Lets a
    // copy of a large value in memory stay trusted without a read, which for a value of many
    // pages costs as much as reading the value itself (SQLite reads a long row whole to compare
    // keys beside it). True when the key was not watched before: a copy made while this store
    // did not watch it (or against another store) cannot be trusted by the count.
    bool watch(std::string_view key);
    std::uint64_t watched_version() const;
    // The same for every key that ends in `ending`, counted apart from the keys of watch(): many
    // small values (each a key's mark) trusted in memory, whose writes leave the large one alone.
    bool watch_ending(std::string_view ending);
    std::uint64_t watched_ending_version() const;

    // Whether a batch is open now.
    bool in_batch() const;
    // Inside an open batch: `flush` runs once just before the outermost batch commits, its
    // writes part of it (a write it cannot land rolls the batch back), and `dropped` runs instead
    // when that batch rolls back. For writes that many calls of one batch would each repeat, such
    // as one large value that every call extends. Returns false, and runs nothing, outside a batch.
    bool at_commit(std::function<void()> flush, std::function<void()> dropped);

    const std::filesystem::path& file() const;

    // For tests. The journal is copied back into the file on a thread of the store's own once it
    // holds a few hundred pages; this waits, at most `limit`, until every copy asked for so far
    // has run (true), or at once when the store has no such thread (in memory).
    bool wait_for_checkpoint(std::chrono::milliseconds limit);
    // For tests: waits, at most `limit`, until the store's thread has committed every batch
    // queued on it (true).
    bool wait_for_background(std::chrono::milliseconds limit);
    // Pages in the journal after the last commit; it starts again from nothing after a copy.
    int journal_pages() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
