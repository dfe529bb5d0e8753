#include "engine/services/prefs.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/expected.h"
#include "engine/core/log.h"
#include "engine/services/files.h"
#include "engine/services/kept_rows.h"

namespace engine {

namespace {

// The kind of a stored value. Written beside the value so that a key read as another kind can
// give the caller's default instead of a converted value.
enum class Kind : int { Int = 0, Float = 1, Text = 2 };

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Resets a cached statement when a use of it ends, however it ends.
class StmtUse {
public:
    explicit StmtUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StmtUse()
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

void bind_text(sqlite3_stmt* stmt, int index, std::string_view text)
{
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string db_message(sqlite3* db, int rc)
{
    std::string message = sqlite3_errstr(rc);
    if (db != nullptr) {
        const char* detail = sqlite3_errmsg(db);
        if (detail != nullptr && message != detail)
            message += std::string(": ") + detail;
    }
    return message;
}

constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID";

// Journal pages between two wakings of the checkpointer, as many as SQLite's own automatic
// checkpoint waits for: each checkpoint syncs both files, so fewer is kinder to the disk.
constexpr int kCheckpointPages = 1000;

using Value = std::variant<int, float, std::string>;

constexpr std::size_t kNoWrite = static_cast<std::size_t>(-1);

// One write of a batch committed on the store's thread: a value, or none for a deleted key.
struct LayerWrite {
    std::string key;
    std::optional<Value> value;
    // The write of the same key before it in its layer, or kNoWrite.
    std::size_t previous = kNoWrite;
    // Left out again (staged rows only): neither read nor committed.
    bool skipped = false;
};

// Writes in the order they were made, with the latest one of each key found without a search.
// A layer that clears all stands for a delete of every key before its own writes.
struct Layer {
    // A deque: its elements never move, so the index may point at their keys.
    std::deque<LayerWrite> writes;
    std::unordered_map<std::string_view, std::size_t> latest;
    bool clears_all = false;

    void add(std::string key, std::optional<Value> value)
    {
        writes.push_back({std::move(key), std::move(value)});
        auto [at, fresh] = latest.try_emplace(writes.back().key, writes.size() - 1);
        if (!fresh)
            writes.back().previous = std::exchange(at->second, writes.size() - 1);
    }
    // Leaves one write out; the key's latest write is then the one before it still in.
    void skip(std::size_t index)
    {
        LayerWrite& w = writes[index];
        if (w.skipped)
            return;
        w.skipped = true;
        auto at = latest.find(w.key);
        if (at == latest.end() || at->second != index)
            return;
        std::size_t before = w.previous;
        while (before != kNoWrite && writes[before].skipped)
            before = writes[before].previous;
        if (before == kNoWrite)
            latest.erase(at);
        else
            at->second = before;
    }
    void truncate(std::size_t count)
    {
        while (writes.size() > count)
            writes.pop_back();
        latest.clear();
        for (std::size_t i = 0; i < writes.size(); ++i) {
            if (writes[i].skipped)
                continue;
            auto [at, fresh] = latest.try_emplace(writes[i].key, i);
            writes[i].previous = fresh ? kNoWrite : std::exchange(at->second, i);
        }
    }
};

// One transaction for the store's thread. Nothing changes it once it is queued.
struct Job {
    std::uint64_t id = 0;
    // A deque too: a layer added never moves the others, whose index points into them.
    std::deque<Layer> layers;
    // Its outcome is kept for background_outcome.
    bool asked = false;
};

void bind_value(sqlite3_stmt* stmt, int at, const Value& value)
{
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) {
                sqlite3_bind_int(stmt, at, static_cast<int>(Kind::Int));
                sqlite3_bind_int(stmt, at + 1, v);
            } else if constexpr (std::is_same_v<T, float>) {
                sqlite3_bind_int(stmt, at, static_cast<int>(Kind::Float));
                sqlite3_bind_double(stmt, at + 1, v);
            } else {
                sqlite3_bind_int(stmt, at, static_cast<int>(Kind::Text));
                sqlite3_bind_text64(stmt, at + 1, v.data(), v.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        },
        value);
}

// The one thread the store owns (the rest of the program keeps to the main thread), with a
// connection of its own. It copies the journal back into the file, which takes 10 to 15 ms, more
// than a frame can spare (a passive checkpoint never holds up the main connection's writes), and
// commits the batches too long for a frame, in the order they were queued.
class StoreThread {
public:
    // Takes over `db`, a connection to the store's file made for this thread alone; it is used
    // and closed on the thread from then on.
    explicit StoreThread(DbHandle db) : db_(std::move(db)), thread_([this] { run(); }) {}
    // Every queued batch is committed first; a checkpoint still asked for is left to the main
    // connection's close.
    ~StoreThread()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    StoreThread(const StoreThread&) = delete;
    StoreThread& operator=(const StoreThread&) = delete;

    // Cheap enough for every commit: a lock and a notification.
    void request()
    {
        std::string failure;
        {
            std::lock_guard lock(mutex_);
            ++requested_;
            failure.swap(failure_);
        }
        wake_.notify_all();
        // The log is the main thread's: a failure found on the thread is reported from here.
        if (!failure.empty())
            log_warning("Preferences checkpoint failed: " + failure);
    }

    bool wait_idle(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(mutex_);
        const std::uint64_t target = requested_;
        return wake_.wait_for(lock, limit, [&] { return done_ >= target; });
    }

    void queue(std::shared_ptr<const Job> job)
    {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_all();
    }
    // The batches committed or refused since the last call, in order, each with its failure
    // ("" when it landed).
    std::vector<std::pair<std::uint64_t, std::string>> finished()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(finished_, {});
    }
    // A committed job's memory, and any other the main thread hands over, is given back here:
    // a large one takes milliseconds to free.
    void dispose(std::shared_ptr<const void> job)
    {
        {
            std::lock_guard lock(mutex_);
            garbage_.push_back(std::move(job));
        }
        wake_.notify_all();
    }
    bool wait_for_jobs(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(mutex_);
        return wake_.wait_for(lock, limit, [&] { return jobs_.empty() && !running_job_; });
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || done_ < requested_ || !jobs_.empty() || !garbage_.empty(); });
            if (!garbage_.empty()) {
                auto garbage = std::exchange(garbage_, {});
                lock.unlock();
                garbage.clear();
                lock.lock();
                continue;
            }
            if (!jobs_.empty()) {
                std::shared_ptr<const Job> job = std::move(jobs_.front());
                jobs_.pop_front();
                running_job_ = true;
                lock.unlock();
                std::string failure = commit(*job);
                lock.lock();
                running_job_ = false;
                finished_.emplace_back(job->id, std::move(failure));
                wake_.notify_all();
                continue;
            }
            if (stop_)
                break;
            const std::uint64_t target = requested_;
            lock.unlock();
            int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            // Busy only means another process checkpoints or recovers the file just now.
            std::string failure = (rc & 0xff) == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY ? "" : db_message(db_.get(), rc);
            lock.lock();
            if (!failure.empty())
                failure_ = std::move(failure);
            done_ = target;
            wake_.notify_all();
        }
        lock.unlock();
        put_.reset();
        remove_.reset();
        db_.reset();
    }

    int exec(const char* sql) { return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr); }

    // One job as one transaction; "" when it landed whole, else why nothing of it did.
    std::string commit(const Job& job)
    {
        sqlite3* db = db_.get();
        if (!put_) {
            sqlite3_stmt* raw = nullptr;
            sqlite3_prepare_v3(db, "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
                " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
            put_.reset(raw);
            raw = nullptr;
            sqlite3_prepare_v3(db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
            remove_.reset(raw);
        }
        if (!put_ || !remove_)
            return db_message(db, sqlite3_errcode(db));
        int rc = exec("BEGIN IMMEDIATE");
        if (rc != SQLITE_OK)
            return db_message(db, rc);
        for (const Layer& layer : job.layers) {
            if (layer.clears_all && (rc = exec("DELETE FROM prefs")) != SQLITE_OK)
                break;
            for (const LayerWrite& w : layer.writes) {
                if (w.skipped)
                    continue;
                StmtUse use(w.value ? put_.get() : remove_.get());
                sqlite3_bind_text64(use.get(), 1, w.key.data(), w.key.size(), SQLITE_STATIC, SQLITE_UTF8);
                if (w.value)
                    bind_value(use.get(), 2, *w.value);
                rc = sqlite3_step(use.get());
                if (rc != SQLITE_DONE)
                    break;
                rc = SQLITE_OK;
            }
            if (rc != SQLITE_OK)
                break;
        }
        if (rc == SQLITE_OK && (rc = exec("COMMIT")) == SQLITE_OK)
            return "";
        std::string failure = db_message(db, rc);
        exec("ROLLBACK");
        return failure;
    }

    DbHandle db_;
    StmtHandle put_;
    StmtHandle remove_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::uint64_t requested_ = 0;
    std::uint64_t done_ = 0;
    bool stop_ = false;
    std::string failure_;
    std::deque<std::shared_ptr<const Job>> jobs_;
    bool running_job_ = false;
    std::vector<std::pair<std::uint64_t, std::string>> finished_;
    std::vector<std::shared_ptr<const void>> garbage_;
    // Last, so that the thread starts once everything it uses exists.
    std::thread thread_;
};

} // namespace

struct PrefsStore::StagedRows::Data {
    Layer layer;
    // Where each group's rows start in the layer.
    std::vector<std::size_t> groups;
    // The writes of watched keys, and of keys of a watched ending: each count moves when one
    // of its writes is put in sight, as the write itself would have moved it.
    std::vector<std::size_t> watched_writes;
    std::vector<std::size_t> watched_ending_writes;
    static bool any_in(const Layer& layer, const std::vector<std::size_t>& writes)
    {
        return std::any_of(writes.begin(), writes.end(),
            [&](std::size_t i) { return i < layer.writes.size() && !layer.writes[i].skipped; });
    }
};

struct PrefsStore::Impl {
    ~Impl() { close(); }

    std::filesystem::path file;
    DbHandle db;
    StmtHandle get;
    StmtHandle put;
    StmtHandle remove;
    StmtHandle remove_all;
    StmtHandle begin;
    StmtHandle commit;
    StmtHandle rollback;
    // The multi-row writes of set_many by their count of rows, each prepared on first use.
    std::vector<StmtHandle> put_rows;
    sqlite3_stmt* rows_statement(std::size_t count);
    // A few rows as one statement (`stmt`, of as many rows): outside a batch, a transaction of its own.
    Status put_rows_at_once(sqlite3_stmt* stmt, const std::vector<PrefsStore::Row>& rows);
    StmtHandle data_version;
    // SAVEPOINT, RELEASE and ROLLBACK TO of each nesting depth, prepared on first use: a
    // protected value written inside an outer batch nests one, so they run by the thousand.
    struct Savepoint {
        StmtHandle open, release, undo;
    };
    // A deque: a deeper batch adds one while an outer one holds its own.
    std::deque<Savepoint> savepoints;
    int batch_depth = 0;
    // Keys watched for change, and the counts their changes move. Changes that may touch any
    // key (a rollback, a delete of all) move watched_changes, which both versions include.
    std::vector<std::string> watched;
    std::vector<std::string> watched_endings;
    std::uint64_t watched_changes = 0;
    std::uint64_t key_changes = 0;
    std::uint64_t ending_changes = 0;
    bool watching() const { return !watched.empty() || !watched_endings.empty(); }
    bool is_watched_key(std::string_view key) const
    {
        return std::find(watched.begin(), watched.end(), key) != watched.end();
    }
    bool is_watched_ending(std::string_view key) const
    {
        return std::any_of(
            watched_endings.begin(), watched_endings.end(), [&](const std::string& e) { return key.ends_with(e); });
    }
    void touched(std::string_view key)
    {
        if (is_watched_key(key))
            ++key_changes;
        if (is_watched_ending(key))
            ++ending_changes;
    }
    // Small rows as this store last read or wrote them, below the layers: reading one again is
    // a lookup, not a statement. A row is kept as its value, or as missing for a key known to
    // be missing. Dropped whole when another connection commits (checked once a batch, or once
    // a read outside one), when a write fails and when a batch rolls back. Large texts are never
    // kept, and once the bound is reached only the rows kept already are updated: a protected
    // value and its sync mark are six rows of some 70 bytes each, so the bound keeps sixty
    // thousand values in about 30 MB.
    static constexpr std::size_t kKeptRows = 3u << 17;
    static constexpr std::size_t kKeptBytes = 256;
    KeptRows kept{kKeptRows};
    // others_count() when the kept rows were last found current.
    std::optional<std::uint64_t> kept_others;
    // The row stored_row found, and a text it read, when the table does not hold it.
    KeptRows::Row found;
    std::string unkept;
    bool found_unkept = false;
    void keep(std::string_view key, const KeptRows::Row& row);
    void keep_row(std::string_view key, const std::optional<Value>& value);
    void keep_text(std::string_view key, std::string_view text);
    void forget_rows()
    {
        kept.clear();
        staged_keep.reset();
    }
    // Any key may have changed (a rollback, a delete of all, a refused write): every watched
    // count moves and no kept row is trusted.
    void any_key_changed()
    {
        ++watched_changes;
        forget_rows();
    }
    // The same for many rows: a full table takes milliseconds to free.
    void forget_rows_later()
    {
        staged_keep.reset();
        if (!checkpointer || kept.size() == 0)
            return forget_rows();
        checkpointer->dispose(std::make_shared<KeptRows>(std::exchange(kept, KeptRows(kKeptRows))));
    }
    // Staged rows put in sight answer for their keys until their batch commits, and then leave
    // them to the file, below the layers, where the kept rows must hold them by then. A few
    // thousand are kept at once, as any write is (about a millisecond). More would take the
    // frame several: they are taken in over frames (take_in_staged_rows) while the batch is
    // under way, which its commit then waits for; unless nobody takes them in, when every kept
    // row is forgotten at the commit instead.
    static constexpr std::size_t kStagedRowsKept = 4096;
    struct StagedKeep {
        std::uint64_t job = 0;
        // The staged layer, in the job's layers, which never move or change while the job is
        // queued; its writes are walked in order, a key's later write kept over its earlier.
        const Layer* layer = nullptr;
        std::size_t next = 0;
        bool taken_in = false;
        // When they were last taken in: a batch whose rows nobody has taken in for a while
        // (its caller gone) is not held back any longer; its kept rows are forgotten instead.
        std::chrono::steady_clock::time_point last_step;
    };
    static constexpr std::chrono::seconds kTakeInPatience{1};
    std::optional<StagedKeep> staged_keep;
    void keep_staged(const Layer& layer, std::uint64_t job)
    {
        if (layer.writes.empty())
            return;
        // One set at a time: with another still to take in, nothing kept is trusted.
        if (staged_keep)
            return forget_rows_later();
        if (layer.writes.size() > kStagedRowsKept) {
            staged_keep = StagedKeep{job, &layer};
            return;
        }
        for (const LayerWrite& w : layer.writes)
            if (!w.skipped)
                keep_row(w.key, w.value);
    }
    // Up to `rows` more of the staged rows taken in; true when none is left.
    bool keep_staged_step(std::size_t rows);
    // Whether a layer newer than `layer` (one of a queued job) writes `key`.
    bool written_after(const Layer& layer, std::string_view key) const;
    // The row of `key` below the layers, kept or read (and kept). Null when it is neither a value
    // of a kind this store writes nor missing (a failed read, a foreign kind: then `present`).
    const KeptRows::Row* stored_row(std::string_view key, bool& present);
    // What at_commit asked for in the current outermost batch.
    struct CommitHook {
        std::function<void()> flush, dropped;
    };
    std::vector<CommitHook> commit_hooks;
    // Set when a write inside the current outermost batch failed: that batch then rolls back
    // whole, so a protected value never lands with only some of its entries.
    bool batch_failed = false;
    // Pages in the journal after the main connection's last commit, and the count at which
    // the checkpointer is next woken.
    int journal_pages = 0;
    int next_checkpoint_at = kCheckpointPages;
    // Only for a store on disk; without it SQLite checkpoints inside the commits as usual, and
    // every batch commits on the main connection.
    std::unique_ptr<StoreThread> checkpointer;

    // The batches queued on the store's thread and not yet seen committed, oldest first, and the
    // one being made by the open batch. While there are any, every write of this store joins the
    // queue (the main connection never waits on the thread's lock) and every read looks in their
    // layers first, newest first: the reads see what was written, the file what was committed.
    std::deque<std::shared_ptr<Job>> queued;
    // The thread's outcomes of queued batches not yet taken in, oldest first.
    std::deque<std::pair<std::uint64_t, std::string>> finished;
    std::shared_ptr<Job> building;
    std::uint64_t last_job = 0;
    std::unordered_map<std::uint64_t, Status> outcomes;
    // Where each open nested batch of a layered batch started: layers, and writes in the last one.
    std::vector<std::pair<std::size_t, std::size_t>> layer_marks;
    // The other connections' count of commits is held while the thread commits for this store,
    // whose own commits must not read as another's.
    std::uint64_t others_held = 0;
    std::uint64_t others_offset = 0;
    bool layered() const { return building || !queued.empty() || staging; }
    // A layer's entry for `key`: none when no layer knows it; a value, or none for a deleted one.
    std::optional<const std::optional<Value>*> layered_read(std::string_view key) const;
    void layered_write(std::string key, std::optional<Value> value);
    // Set while StagedRows are being gathered: every write goes to them.
    StagedRows::Data* staging = nullptr;
    // The staged rows the next batch for the store's thread starts with.
    std::shared_ptr<StagedRows::Data> staged_next;
    void layered_clear();
    void begin_job();
    void queue_job();
    // Takes in what the thread finished; only between batches, so that a batch reads one state.
    void settle();
    std::uint64_t others_count();
    std::optional<std::uint64_t> others_in_batch;
    // The next outermost batch is one for the store's thread, its outcome asked for.
    bool background_next = false;
    Status layered_batch(const std::function<void()>& writes, bool asked);

    // Why a store file could not be used: only a damaged file is set aside.
    enum class Fault { None, Busy, Unreachable, Damaged };
    struct Opened {
        Fault fault = Fault::None;
        std::string message;
    };
    Opened open(const std::filesystem::path& path);
    Opened probe_write();
    Opened failure(int rc) const;
    void open_or_replace();
    void start_checkpointer();
    bool move_aside(const std::string& reason);
    void close();
    Expected<StmtHandle> prepare(const char* sql);
    int exec(const char* sql);
    int step_once(sqlite3_stmt* stmt);
    const Savepoint* savepoint(int depth);
    void write_failed(const char* what, std::string_view key, int rc);
    void run_write(sqlite3_stmt* stmt, const char* what, std::string_view key);
    void put_value(std::string_view key, Kind kind, const std::function<void(sqlite3_stmt*)>& bind_value);
};

std::optional<const std::optional<Value>*> PrefsStore::Impl::layered_read(std::string_view key) const
{
    static const std::optional<Value> kGone;
    auto in_job = [&](const Job& job) -> std::optional<const std::optional<Value>*> {
        for (auto layer = job.layers.rbegin(); layer != job.layers.rend(); ++layer) {
            if (auto at = layer->latest.find(key); at != layer->latest.end())
                return &layer->writes[at->second].value;
            if (layer->clears_all)
                return &kGone;
        }
        return std::nullopt;
    };
    if (building)
        if (auto found = in_job(*building))
            return found;
    for (auto job = queued.rbegin(); job != queued.rend(); ++job)
        if (auto found = in_job(**job))
            return found;
    return std::nullopt;
}

void PrefsStore::Impl::begin_job()
{
    building = std::make_shared<Job>();
    building->id = ++last_job;
    building->layers.emplace_back();
}

void PrefsStore::Impl::queue_job()
{
    if (queued.empty())
        others_held = others_count();
    queued.push_back(std::move(building));
    building.reset();
    checkpointer->queue(queued.back());
}

void PrefsStore::Impl::layered_write(std::string key, std::optional<Value> value)
{
    if (staging) {
        // Out of sight until its batch: a watched key, or a key of a watched ending, counts as
        // changed only then.
        if (is_watched_key(key))
            staging->watched_writes.push_back(staging->layer.writes.size());
        if (is_watched_ending(key))
            staging->watched_ending_writes.push_back(staging->layer.writes.size());
        staging->layer.add(std::move(key), std::move(value));
        return;
    }
    touched(key);
    // Kept ahead of the commit: the layers answer for the key until then, and a refused batch
    // drops every kept row.
    keep_row(key, value);
    if (building) {
        building->layers.back().add(key, std::move(value));
        return;
    }
    // A write outside a batch is a batch of its own.
    begin_job();
    building->layers.back().add(key, std::move(value));
    queue_job();
}

void PrefsStore::Impl::layered_clear()
{
    if (staging)
        throw std::logic_error("a delete of all keys cannot be staged");
    any_key_changed();
    const bool own = !building;
    if (own)
        begin_job();
    building->layers.emplace_back();
    building->layers.back().clears_all = true;
    if (own)
        queue_job();
}

void PrefsStore::Impl::settle()
{
    if (queued.empty() || batch_depth > 0)
        return;
    for (auto& done : checkpointer->finished())
        finished.push_back(std::move(done));
    while (!finished.empty()) {
        // The thread commits in the order of the queue.
        const auto& [id, failure] = finished.front();
        if (staged_keep && staged_keep->job == id && failure.empty()) {
            // Under way until the kept rows hold its staged rows, once they are being taken in.
            if (staged_keep->taken_in && std::chrono::steady_clock::now() - staged_keep->last_step < kTakeInPatience)
                break;
            forget_rows_later();
        }
        std::shared_ptr<Job> job = std::move(queued.front());
        queued.pop_front();
        if (!failure.empty()) {
            log_error("Preferences batch could not commit: " + failure + "; its writes are dropped");
            // Whatever was read from its layers is gone.
            any_key_changed();
        }
        if (job->asked)
            outcomes.insert_or_assign(id, failure.empty() ? Status(Ok{}) : Status(make_error("Preferences batch could not commit: " + failure)));
        checkpointer->dispose(std::move(job));
        finished.pop_front();
    }
    if (queued.empty())
        others_offset = others_count() + others_offset - others_held;
}

bool PrefsStore::Impl::keep_staged_step(std::size_t rows)
{
    if (!staged_keep)
        return true;
    staged_keep->taken_in = true;
    staged_keep->last_step = std::chrono::steady_clock::now();
    const Layer& layer = *staged_keep->layer;
    std::size_t& next = staged_keep->next;
    for (const std::size_t end = std::min(layer.writes.size(), next + rows); next < end; ++next) {
        // Unless a write made since answers for the key: that one was kept as it was made.
        const LayerWrite& w = layer.writes[next];
        if (!w.skipped && !written_after(layer, w.key))
            keep_row(w.key, w.value);
    }
    if (next < layer.writes.size())
        return false;
    staged_keep.reset();
    return true;
}

bool PrefsStore::Impl::written_after(const Layer& layer, std::string_view key) const
{
    auto in_job = [&](const Job& job) {
        for (auto l = job.layers.rbegin(); l != job.layers.rend(); ++l) {
            if (&*l == &layer)
                return std::optional<bool>(false);
            if (l->clears_all || l->latest.contains(key))
                return std::optional<bool>(true);
        }
        return std::optional<bool>();
    };
    if (building)
        if (const auto found = in_job(*building))
            return *found;
    for (auto job = queued.rbegin(); job != queued.rend(); ++job)
        if (const auto found = in_job(**job))
            return *found;
    return false;
}

// SQLite's count of commits by other connections to the file, less those of the store's thread.
std::uint64_t PrefsStore::Impl::others_count()
{
    if (!queued.empty())
        return others_held;
    // Read once a batch: no other connection commits while the main one holds its write lock,
    // and a commit during a batch for the thread shows at the next read after it.
    if (batch_depth > 0 && others_in_batch)
        return *others_in_batch;
    std::uint64_t others = 0;
    if (!data_version && db)
        if (auto stmt = prepare("PRAGMA data_version"))
            data_version = std::move(*stmt);
    if (data_version) {
        StmtUse use(data_version.get());
        if (sqlite3_step(use.get()) == SQLITE_ROW)
            others = static_cast<std::uint64_t>(sqlite3_column_int64(use.get(), 0));
    }
    others -= others_offset;
    if (batch_depth > 0)
        others_in_batch = others;
    return others;
}

Expected<StmtHandle> PrefsStore::Impl::prepare(const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    StmtHandle stmt(raw);
    if (rc != SQLITE_OK)
        return make_error(db_message(db.get(), rc));
    return stmt;
}

int PrefsStore::Impl::exec(const char* sql)
{
    return sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
}

int PrefsStore::Impl::step_once(sqlite3_stmt* stmt)
{
    StmtUse use(stmt);
    const int rc = sqlite3_step(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

const PrefsStore::Impl::Savepoint* PrefsStore::Impl::savepoint(int depth)
{
    while (static_cast<int>(savepoints.size()) <= depth) {
        const std::string name = "batch" + std::to_string(savepoints.size());
        auto open = prepare(("SAVEPOINT " + name).c_str());
        auto release = prepare(("RELEASE " + name).c_str());
        auto undo = prepare(("ROLLBACK TO " + name).c_str());
        if (!open || !release || !undo)
            return nullptr;
        savepoints.push_back({std::move(*open), std::move(*release), std::move(*undo)});
    }
    return &savepoints[static_cast<std::size_t>(depth)];
}

PrefsStore::Impl::Opened PrefsStore::Impl::open(const std::filesystem::path& path)
{
    const bool on_disk = path != ":memory:";
    bool made_now = false;
    if (on_disk) {
        // Made private before SQLite first touches it; its journal files take the same mode.
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return {Fault::Unreachable, std::string(std::strerror(errno))};
        ::fchmod(fd, 0600);
        struct stat info {};
        made_now = ::fstat(fd, &info) == 0 && info.st_size == 0;
        ::close(fd);
    }
    sqlite3* raw = nullptr;
    // One connection used from the main thread only: SQLite's own locking would be pure cost.
    int rc = sqlite3_open_v2(
        path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK)
        return failure(rc);
    sqlite3_extended_result_codes(db.get(), 1);
    // Another process on the same file (a test's child, a backup tool) is waited for rather than
    // taken for damage.
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    // A file that is not a database fails on its first read; integrity_check also finds keys out
    // of order, which quick_check lets pass.
    {
        auto check = prepare("PRAGMA integrity_check(1)");
        if (!check)
            return failure(sqlite3_errcode(db.get()));
        StmtUse use(check->get());
        rc = sqlite3_step(use.get());
        if (rc != SQLITE_ROW)
            return failure(rc);
        auto result = reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 0));
        if (result == nullptr || std::string_view(result) != "ok")
            return {Fault::Damaged, std::string("integrity check failed: ") + (result ? result : "?")};
    }
    // An empty file holds nothing to lose: it becomes a journalled database with its table
    // without waiting for the disk (five syncs, the first run's longest wait). Cut short, it is
    // a damaged file on the next start, moved aside and made again.
    if (made_now && (rc = exec("PRAGMA synchronous=OFF")) != SQLITE_OK)
        return failure(rc);
    if ((rc = exec("PRAGMA journal_mode=WAL")) != SQLITE_OK || (rc = exec(kSchema)) != SQLITE_OK
        || (rc = exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK)
        return failure(rc);

    // Preparing against the table also rejects a foreign database whose "prefs" has other columns.
    struct Wanted {
        StmtHandle* slot;
        const char* sql;
    };
    const Wanted wanted[] = {
        {&get, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&put, "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
               " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&remove, "DELETE FROM prefs WHERE key = ?1"},
        {&remove_all, "DELETE FROM prefs"},
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
    };
    for (const Wanted& w : wanted) {
        auto stmt = prepare(w.sql);
        if (!stmt)
            return {Fault::Damaged, stmt.error().message};
        *w.slot = std::move(*stmt);
    }
    return probe_write();
}

// A store that opens but cannot take a write (a damaged header opens it read-only, a trigger
// aborts) or loses what was just written is no more usable than a corrupt one. The probe is
// rolled back, so it leaves nothing behind.
PrefsStore::Impl::Opened PrefsStore::Impl::probe_write()
{
    constexpr std::string_view kProbe = "\x01write-probe";
    int rc = exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return failure(rc);
    Opened result;
    {
        StmtUse use(put.get());
        bind_text(use.get(), 1, kProbe);
        sqlite3_bind_int(use.get(), 2, static_cast<int>(Kind::Int));
        sqlite3_bind_int(use.get(), 3, 1);
        rc = sqlite3_step(use.get());
    }
    if (rc != SQLITE_DONE) {
        result = failure(rc);
        if (result.fault == Fault::None)
            result.fault = Fault::Damaged;
    } else {
        StmtUse use(get.get());
        bind_text(use.get(), 1, kProbe);
        if (sqlite3_step(use.get()) != SQLITE_ROW)
            result = {Fault::Damaged, "a value just written does not read back"};
    }
    exec("ROLLBACK");
    return result;
}

PrefsStore::Impl::Opened PrefsStore::Impl::failure(int rc) const
{
    if (rc == SQLITE_READONLY_DIRECTORY || rc == SQLITE_READONLY_CANTINIT || rc == SQLITE_READONLY_CANTLOCK)
        return {Fault::Unreachable, db_message(db.get(), rc)};
    switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return {};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {Fault::Busy, db_message(db.get(), rc)};
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_IOERR:
        return {Fault::Unreachable, db_message(db.get(), rc)};
    default:
        // Not a database, corrupt, read-only, constraint or trigger failures: the file itself.
        return {Fault::Damaged, db_message(db.get(), rc)};
    }
}

void PrefsStore::Impl::close()
{
    // Joined before the main connection closes, so that this close is the last one and
    // checkpoints whatever the journal still holds.
    checkpointer.reset();
    if (db) {
        sqlite3_wal_hook(db.get(), nullptr, nullptr);
        journal_pages = 0;
        next_checkpoint_at = kCheckpointPages;
    }
    get.reset();
    put.reset();
    remove.reset();
    remove_all.reset();
    begin.reset();
    commit.reset();
    rollback.reset();
    put_rows.clear();
    data_version.reset();
    savepoints.clear();
    forget_rows();
    kept_others.reset();
    db.reset();
}

bool PrefsStore::Impl::move_aside(const std::string& reason)
{
    close();
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    // A number after the time keeps two files set aside within one second apart; the rename
    // never replaces an existing file.
    std::filesystem::path aside;
    int err = 0;
    for (int n = 0; n < 1000; ++n) {
        aside = file;
        aside += ".broken-";
        aside += std::to_string(stamp);
        if (n > 0) {
            aside += "-";
            aside += std::to_string(n);
        }
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            err = 0;
            break;
        }
        err = errno;
        if (err != EEXIST)
            break;
    }
    if (err != 0) {
        log_error("Preferences store " + file.string() + " is unusable (" + reason
            + ") and could not be moved aside: " + std::strerror(err));
        return false;
    }
    std::error_code ec;
    // The journal belongs to the broken file: keep it beside it; the shared-memory index is
    // rebuilt from the journal, so it is simply dropped.
    std::filesystem::path wal = file;
    wal += "-wal";
    if (std::filesystem::exists(wal, ec)) {
        std::filesystem::path wal_aside = aside;
        wal_aside += "-wal";
        std::filesystem::rename(wal, wal_aside, ec);
    }
    std::filesystem::path shm = file;
    shm += "-shm";
    std::filesystem::remove(shm, ec);
    log_warning("Preferences store " + file.string() + " is unusable (" + reason + "); kept as "
        + aside.string() + ", starting a fresh store");
    return true;
}

void PrefsStore::Impl::open_or_replace()
{
    if (file.has_parent_path())
        (void)make_folders(file.parent_path()); // a folder that cannot be made shows on opening
    Opened opened = open(file);
    if (opened.fault == Fault::Damaged && move_aside(opened.message))
        opened = open(file);
    if (opened.fault == Fault::None) {
        start_checkpointer();
        return;
    }
    // The app still runs without its store on disk; it only forgets on exit.
    const char* why = opened.fault == Fault::Busy ? " is busy" : opened.fault == Fault::Damaged ? " is unusable" : " cannot be opened";
    log_error("Preferences store " + file.string() + why + " (" + opened.message
        + "); preferences are kept in memory for this run");
    close();
    opened = open(":memory:");
    if (opened.fault != Fault::None)
        log_error("In-memory preferences store failed: " + opened.message);
}

void PrefsStore::Impl::start_checkpointer()
{
    sqlite3* raw = nullptr;
    // Made here and handed to the thread whole; from then on only the thread touches it.
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    DbHandle second(raw);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(second.get(), 1);
        sqlite3_busy_timeout(second.get(), kBusyTimeoutMs);
        // A connection finds the journal on its first read; until then a checkpoint does nothing.
        rc = sqlite3_exec(second.get(), "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        log_warning("Preferences store " + file.string() + " checkpoints in its commits: "
            + db_message(second.get(), rc));
        return;
    }
    checkpointer = std::make_unique<StoreThread>(std::move(second));
    // A hook of our own replaces SQLite's automatic checkpoint.
    sqlite3_wal_autocheckpoint(db.get(), 0);
    sqlite3_wal_hook(
        db.get(),
        [](void* self, sqlite3*, const char*, int pages) {
            auto& s = *static_cast<Impl*>(self);
            if (pages < s.journal_pages)
                s.next_checkpoint_at = kCheckpointPages; // written again from its start
            s.journal_pages = pages;
            // Asked for again only once as many pages more have come: a checkpoint that a
            // busy writer keeps from finishing would otherwise run after every commit.
            if (pages >= s.next_checkpoint_at) {
                s.next_checkpoint_at = pages + kCheckpointPages;
                s.checkpointer->request();
            }
            return SQLITE_OK;
        },
        this);
}

void PrefsStore::Impl::write_failed(const char* what, std::string_view key, int rc)
{
    // A row kept ahead of the write may not have landed.
    forget_rows();
    std::string line = std::string("Preferences ") + what;
    if (!key.empty())
        line += " of \"" + std::string(key) + "\"";
    line += " failed: " + db_message(db.get(), rc);
    if (batch_depth > 0) {
        batch_failed = true;
        line += "; the batch will be rolled back";
    }
    log_error(line);
}

void PrefsStore::Impl::run_write(sqlite3_stmt* stmt, const char* what, std::string_view key)
{
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        write_failed(what, key, rc);
}

void PrefsStore::Impl::put_value(std::string_view key, Kind kind, const std::function<void(sqlite3_stmt*)>& bind_value)
{
    if (!put)
        return;
    touched(key);
    StmtUse use(put.get());
    bind_text(use.get(), 1, key);
    sqlite3_bind_int(use.get(), 2, static_cast<int>(kind));
    bind_value(use.get());
    run_write(use.get(), "write", key);
}

void PrefsStore::Impl::keep(std::string_view key, const KeptRows::Row& row)
{
    // The file keeps no NaN: it reads back as 0.
    if (key.size() <= kKeptBytes && row.text.size() <= kKeptBytes
        && !(row.kind == KeptRows::Kind::Float && std::isnan(row.as_float)))
        kept.put(key, row);
    else
        kept.erase(key);
}

void PrefsStore::Impl::keep_row(std::string_view key, const std::optional<Value>& value)
{
    KeptRows::Row row;
    if (value)
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) {
                    row.kind = KeptRows::Kind::Int;
                    row.as_int = v;
                } else if constexpr (std::is_same_v<T, float>) {
                    row.kind = KeptRows::Kind::Float;
                    row.as_float = v;
                } else {
                    row.kind = KeptRows::Kind::Text;
                    row.text = v;
                }
            },
            *value);
    keep(key, row);
}

void PrefsStore::Impl::keep_text(std::string_view key, std::string_view text)
{
    KeptRows::Row row;
    row.kind = KeptRows::Kind::Text;
    row.text = text;
    keep(key, row);
}

const KeptRows::Row* PrefsStore::Impl::stored_row(std::string_view key, bool& present)
{
    present = false;
    found_unkept = false;
    if (!get)
        return nullptr;
    // A kept row is trusted while no other connection has committed since the rows were last
    // found current. A row read from the file is current itself: reading it needs no such test,
    // which outside a batch costs nearly as much as the read.
    if (auto row = kept.find(key)) {
        if (const std::uint64_t others = others_count(); kept_others == others) {
            found = *row;
            return &found;
        } else {
            forget_rows();
            kept_others = others;
        }
    }
    StmtUse use(get.get());
    bind_text(use.get(), 1, key);
    const int rc = sqlite3_step(use.get());
    found = {};
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        log_error("Preferences read of \"" + std::string(key) + "\" failed: " + db_message(db.get(), rc));
        return nullptr;
    }
    if (rc == SQLITE_ROW) {
        present = true;
        switch (sqlite3_column_int(use.get(), 0)) {
        case static_cast<int>(Kind::Int):
            found.kind = KeptRows::Kind::Int;
            found.as_int = sqlite3_column_int(use.get(), 1);
            break;
        case static_cast<int>(Kind::Float):
            found.kind = KeptRows::Kind::Float;
            found.as_float = static_cast<float>(sqlite3_column_double(use.get(), 1));
            break;
        case static_cast<int>(Kind::Text): {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 1));
            unkept.assign(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(use.get(), 1)));
            found.kind = KeptRows::Kind::Text;
            found.text = unkept;
            found_unkept = true;
            break;
        }
        default:
            return nullptr;
        }
    }
    keep(key, found);
    return &found;
}

PrefsStore::PrefsStore(std::filesystem::path file) : impl_(std::make_unique<Impl>())
{
    impl_->file = std::move(file);
    impl_->open_or_replace();
}

PrefsStore::~PrefsStore() = default;

namespace {

// A layer's entry read as the kind asked for, or the caller's default.
template <class T>
T layered_value(const std::optional<Value>& entry, T fallback)
{
    return entry && std::holds_alternative<T>(*entry) ? std::get<T>(*entry) : fallback;
}

} // namespace

int PrefsStore::get_int(std::string_view key, int fallback) const
{
    impl_->settle();
    if (auto entry = impl_->layered_read(key))
        return layered_value(**entry, fallback);
    bool present = false;
    const KeptRows::Row* row = impl_->stored_row(key, present);
    return row && row->kind == KeptRows::Kind::Int ? row->as_int : fallback;
}

float PrefsStore::get_float(std::string_view key, float fallback) const
{
    impl_->settle();
    if (auto entry = impl_->layered_read(key))
        return layered_value(**entry, fallback);
    bool present = false;
    const KeptRows::Row* row = impl_->stored_row(key, present);
    return row && row->kind == KeptRows::Kind::Float ? row->as_float : fallback;
}

std::string PrefsStore::get_string(std::string_view key, std::string_view fallback) const
{
    impl_->settle();
    if (auto entry = impl_->layered_read(key))
        return layered_value(**entry, std::string(fallback));
    bool present = false;
    const KeptRows::Row* row = impl_->stored_row(key, present);
    if (!row || row->kind != KeptRows::Kind::Text)
        return std::string(fallback);
    // A text just read is handed over rather than copied.
    if (impl_->found_unkept)
        return std::move(impl_->unkept);
    return std::string(row->text);
}

bool PrefsStore::has_key(std::string_view key) const
{
    impl_->settle();
    if (auto entry = impl_->layered_read(key))
        return (*entry)->has_value();
    bool present = false;
    const KeptRows::Row* row = impl_->stored_row(key, present);
    return row ? row->kind != KeptRows::Kind::Missing : present;
}

void PrefsStore::set_int(std::string_view key, int value)
{
    impl_->settle();
    if (impl_->layered())
        return impl_->layered_write(std::string(key), Value(value));
    if (impl_->put)
        impl_->keep_row(key, Value(value));
    impl_->put_value(key, Kind::Int, [&](sqlite3_stmt* stmt) { sqlite3_bind_int(stmt, 3, value); });
}

void PrefsStore::set_float(std::string_view key, float value)
{
    impl_->settle();
    if (impl_->layered())
        return impl_->layered_write(std::string(key), Value(value));
    if (impl_->put)
        impl_->keep_row(key, Value(value));
    impl_->put_value(key, Kind::Float, [&](sqlite3_stmt* stmt) { sqlite3_bind_double(stmt, 3, value); });
}

void PrefsStore::set_string(std::string_view key, std::string_view value)
{
    impl_->settle();
    if (impl_->layered())
        return impl_->layered_write(std::string(key), Value(std::string(value)));
    if (impl_->put)
        impl_->keep_text(key, value);
    impl_->put_value(key, Kind::Text, [&](sqlite3_stmt* stmt) { bind_text(stmt, 3, value); });
}

namespace {

constexpr std::size_t kRowsPerStatement = 64;
// The longest of the short statements for what a long one leaves, and for a few rows alone.
constexpr std::size_t kFewRows = 8;

// The rows outlive the statement's step, so SQLite need not copy their texts.
void bind_static_text(sqlite3_stmt* stmt, int index, std::string_view text)
{
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void bind_row(sqlite3_stmt* stmt, std::size_t slot, const PrefsStore::Row& row)
{
    const int at = static_cast<int>(slot * 3);
    bind_static_text(stmt, at + 1, row.key);
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) {
                sqlite3_bind_int(stmt, at + 2, static_cast<int>(Kind::Int));
                sqlite3_bind_int(stmt, at + 3, v);
            } else if constexpr (std::is_same_v<T, float>) {
                sqlite3_bind_int(stmt, at + 2, static_cast<int>(Kind::Float));
                sqlite3_bind_double(stmt, at + 3, v);
            } else {
                sqlite3_bind_int(stmt, at + 2, static_cast<int>(Kind::Text));
                bind_static_text(stmt, at + 3, v);
            }
        },
        row.value);
}

// How many of the rows one statement takes: the long one, or a short one for the rest. Few
// lengths, so that few statements are kept prepared.
std::size_t rows_in_statement(std::size_t left)
{
    return left >= kRowsPerStatement ? kRowsPerStatement : std::min(left, kFewRows);
}

} // namespace

sqlite3_stmt* PrefsStore::Impl::rows_statement(std::size_t count)
{
    if (count == 1 || !db)
        return put.get();
    if (put_rows.size() <= count)
        put_rows.resize(count + 1);
    StmtHandle& slot = put_rows[count];
    if (!slot) {
        std::string sql = "INSERT INTO prefs (key, kind, value) VALUES (?, ?, ?)";
        for (std::size_t i = 1; i < count; ++i)
            sql += ", (?, ?, ?)";
        // A key twice in one statement updates the row its first copy made, so the last one wins.
        sql += " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
        if (auto stmt = prepare(sql.c_str()))
            slot = std::move(*stmt);
        else
            return put.get();
    }
    return slot.get();
}

Status PrefsStore::Impl::put_rows_at_once(sqlite3_stmt* stmt, const std::vector<PrefsStore::Row>& rows)
{
    if (watching())
        for (const PrefsStore::Row& row : rows)
            touched(row.key);
    for (const PrefsStore::Row& row : rows)
        keep_row(row.key, row.value);
    StmtUse use(stmt);
    for (std::size_t slot = 0; slot < rows.size(); ++slot)
        bind_row(stmt, slot, rows[slot]);
    // Without an open transaction the statement commits on its own, all of its rows or none.
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE)
        return Ok{};
    write_failed("write", rows.front().key, rc);
    return make_error("Preferences write failed: " + db_message(db.get(), rc));
}

Status PrefsStore::set_many(const std::vector<Row>& rows)
{
    Impl& s = *impl_;
    s.settle();
    auto write_rows = [&] {
        if (s.building || s.staging) {
            for (const Row& row : rows)
                s.layered_write(row.key, row.value);
            return;
        }
        if (s.watching())
            for (const Row& row : rows)
                s.touched(row.key);
        if (s.put)
            for (const Row& row : rows)
                s.keep_row(row.key, row.value);
        for (std::size_t i = 0; i < rows.size() && s.put;) {
            const std::size_t count = rows_in_statement(rows.size() - i);
            sqlite3_stmt* stmt = s.rows_statement(count);
            const std::size_t taken = stmt == s.put.get() ? 1 : count;
            StmtUse use(stmt);
            for (std::size_t slot = 0; slot < taken; ++slot)
                bind_row(stmt, slot, rows[i + slot]);
            s.run_write(stmt, "write", rows[i].key);
            i += taken;
        }
    };
    // Inside a batch the rows need no savepoint of their own: a write that fails rolls the
    // outermost batch back whole, and writing rows throws nothing.
    if (s.batch_depth > 0) {
        write_rows();
        return s.batch_failed ? Status(make_error("a write of the batch failed")) : Status(Ok{});
    }
    if (s.put && !s.layered() && !rows.empty() && rows.size() <= kFewRows) {
        // Only a statement of exactly these rows: one that failed to prepare stands in as single rows.
        sqlite3_stmt* stmt = s.rows_statement(rows.size());
        if (rows.size() == 1 || stmt != s.put.get())
            return s.put_rows_at_once(stmt, rows);
    }
    return batch(write_rows);
}

Status PrefsStore::set_many(std::vector<Row>&& rows)
{
    Impl& s = *impl_;
    s.settle();
    if (!s.building && !s.staging)
        return set_many(static_cast<const std::vector<Row>&>(rows));
    for (Row& row : rows)
        s.layered_write(std::move(row.key), std::move(row.value));
    return Ok{};
}

void PrefsStore::delete_key(std::string_view key)
{
    impl_->settle();
    if (impl_->layered())
        return impl_->layered_write(std::string(key), std::nullopt);
    if (!impl_->remove)
        return;
    impl_->touched(key);
    impl_->keep_row(key, std::nullopt);
    StmtUse use(impl_->remove.get());
    bind_text(use.get(), 1, key);
    impl_->run_write(use.get(), "delete", key);
}

void PrefsStore::delete_all()
{
    impl_->settle();
    if (impl_->layered())
        return impl_->layered_clear();
    if (!impl_->remove_all)
        return;
    impl_->any_key_changed();
    StmtUse use(impl_->remove_all.get());
    impl_->run_write(use.get(), "delete of all keys", {});
}

Status PrefsStore::batch(const std::function<void()>& writes)
{
    Impl& s = *impl_;
    if (!s.db) {
        writes();
        return make_error("no preferences store");
    }
    if (s.staging) {
        // Staged rows are one group, kept or left out whole by their batch.
        writes();
        return Ok{};
    }
    s.settle();
    if (s.batch_depth > 0 && s.building) {
        // Nested in a batch for the store's thread: undone by cutting its writes off again.
        Job& job = *s.building;
        const std::size_t layers = job.layers.size();
        const std::size_t writes_before = job.layers.back().writes.size();
        ++s.batch_depth;
        try {
            writes();
        } catch (...) {
            --s.batch_depth;
            job.layers.resize(layers);
            job.layers.back().truncate(writes_before);
            s.any_key_changed();
            throw;
        }
        --s.batch_depth;
        return Ok{};
    }
    if (s.batch_depth > 0) {
        // A nested batch is a savepoint of the outer transaction: it commits with the outer one,
        // and an exception rolls back only its own writes before propagating.
        const Impl::Savepoint* sp = s.savepoint(s.batch_depth);
        const int rc = sp ? s.step_once(sp->open.get()) : sqlite3_errcode(s.db.get());
        if (rc != SQLITE_OK) {
            s.write_failed("nested batch", {}, rc);
            return make_error("nested batch could not start: " + db_message(s.db.get(), rc));
        }
        ++s.batch_depth;
        try {
            writes();
        } catch (...) {
            --s.batch_depth;
            s.step_once(sp->undo.get());
            s.any_key_changed();
            s.step_once(sp->release.get());
            throw;
        }
        --s.batch_depth;
        s.step_once(sp->release.get());
        // Whether it lands is decided when the outermost batch commits.
        return s.batch_failed ? Status(make_error("a write of the batch failed")) : Status(Ok{});
    }

    s.others_in_batch.reset();
    const bool background = std::exchange(s.background_next, false);
    if (background || s.layered())
        return s.layered_batch(writes, background);
    {
        StmtUse use(s.begin.get());
        if (int rc = sqlite3_step(use.get()); rc != SQLITE_DONE) {
            const std::string message = "Preferences batch could not start: " + db_message(s.db.get(), rc);
            log_error(message + "; its writes are dropped");
            return make_error(message);
        }
    }
    s.batch_depth = 1;
    s.batch_failed = false;
    s.commit_hooks.clear();
    auto finish = [&s](bool keep) -> Status {
        std::string message = "Preferences batch rolled back: one of its writes failed";
        // The hooks' writes belong to the batch: they run while it is still open.
        for (std::size_t i = 0; keep && i < s.commit_hooks.size(); ++i) {
            try {
                if (s.commit_hooks[i].flush)
                    s.commit_hooks[i].flush();
            } catch (const std::exception& e) {
                log_error(std::string("Preferences batch rolled back: a write at its commit failed: ") + e.what());
                s.batch_failed = true;
            }
            keep = !s.batch_failed;
        }
        s.batch_depth = 0;
        auto hooks = std::move(s.commit_hooks);
        s.commit_hooks.clear();
        if (keep) {
            StmtUse use(s.commit.get());
            int rc = sqlite3_step(use.get());
            if (rc == SQLITE_DONE)
                return Ok{};
            message = "Preferences batch could not commit: " + db_message(s.db.get(), rc);
            log_error(message);
        }
        {
            StmtUse use(s.rollback.get());
            sqlite3_step(use.get());
        }
        s.any_key_changed();
        for (auto& hook : hooks)
            if (hook.dropped)
                hook.dropped();
        return make_error(message);
    };
    try {
        writes();
    } catch (...) {
        finish(false);
        throw;
    }
    return finish(!s.batch_failed);
}

Status PrefsStore::Impl::layered_batch(const std::function<void()>& writes, bool asked)
{
    begin_job();
    building->asked = asked;
    if (staged_next) {
        // Counted as the writes themselves count, from the moment they are in sight: a staged
        // mark does not move the count of a watched key that no staged row wrote, and what the
        // batch's own writes note of the counts holds after it.
        if (StagedRows::Data::any_in(staged_next->layer, staged_next->watched_writes))
            ++key_changes;
        if (StagedRows::Data::any_in(staged_next->layer, staged_next->watched_ending_writes))
            ++ending_changes;
        // Put in sight at once: the layer and its index move as they are.
        building->layers.emplace_front(std::move(staged_next->layer));
        staged_next.reset();
        keep_staged(building->layers.front(), building->id);
    }
    const std::uint64_t id = building->id;
    batch_depth = 1;
    batch_failed = false;
    commit_hooks.clear();
    auto finish = [&](bool keep) -> Status {
        for (std::size_t i = 0; keep && i < commit_hooks.size(); ++i) {
            try {
                if (commit_hooks[i].flush)
                    commit_hooks[i].flush();
            } catch (const std::exception& e) {
                log_error(std::string("Preferences batch rolled back: a write at its commit failed: ") + e.what());
                keep = false;
            }
        }
        batch_depth = 0;
        auto hooks = std::move(commit_hooks);
        commit_hooks.clear();
        if (keep) {
            queue_job();
            return Ok{};
        }
        // A large refused batch is freed on the thread, as a committed one is.
        checkpointer->dispose(std::move(building));
        building.reset();
        any_key_changed();
        for (auto& hook : hooks)
            if (hook.dropped)
                hook.dropped();
        Status dropped = make_error("Preferences batch rolled back");
        if (asked)
            outcomes.insert_or_assign(id, dropped);
        return dropped;
    };
    try {
        writes();
    } catch (...) {
        finish(false);
        // The caller gets the exception, not an outcome.
        outcomes.erase(id);
        throw;
    }
    return finish(true);
}

PrefsStore::BackgroundWrite PrefsStore::batch_in_background(const std::function<void()>& writes)
{
    Impl& s = *impl_;
    s.settle();
    if (!s.checkpointer || s.batch_depth > 0) {
        // No thread, or part of an open batch: committed as an ordinary batch.
        const std::uint64_t id = ++s.last_job;
        s.outcomes.insert_or_assign(id, batch(writes));
        return {id};
    }
    s.background_next = true;
    const std::uint64_t id = s.last_job + 1;
    (void)batch(writes);
    return {id};
}

std::optional<Status> PrefsStore::background_outcome(BackgroundWrite write)
{
    Impl& s = *impl_;
    s.settle();
    auto at = s.outcomes.find(write.id);
    if (at == s.outcomes.end())
        return std::nullopt;
    Status outcome = std::move(at->second);
    s.outcomes.erase(at);
    return outcome;
}

PrefsStore::StagedRows::StagedRows() : data_(std::make_shared<Data>()) {}
PrefsStore::StagedRows::~StagedRows() = default;
PrefsStore::StagedRows::StagedRows(StagedRows&&) noexcept = default;
PrefsStore::StagedRows& PrefsStore::StagedRows::operator=(StagedRows&&) noexcept = default;

std::size_t PrefsStore::StagedRows::rows() const { return data_ ? data_->layer.writes.size() : 0; }

void PrefsStore::StagedRows::reserve(std::size_t rows)
{
    if (!data_)
        data_ = std::make_shared<Data>();
    data_->layer.latest.reserve(rows);
}

void PrefsStore::StagedRows::drop(std::size_t group)
{
    if (!data_ || group >= data_->groups.size())
        return;
    const std::size_t end = group + 1 < data_->groups.size() ? data_->groups[group + 1] : data_->layer.writes.size();
    for (std::size_t i = data_->groups[group]; i < end; ++i)
        data_->layer.skip(i);
}

std::size_t PrefsStore::stage(StagedRows& staged, const std::function<void()>& writes)
{
    Impl& s = *impl_;
    if (!staged.data_)
        staged.data_ = std::make_shared<StagedRows::Data>();
    StagedRows::Data& data = *staged.data_;
    if (s.staging)
        throw std::logic_error("rows are staged one set at a time");
    const std::size_t group = data.groups.size();
    const std::size_t start = data.layer.writes.size();
    data.groups.push_back(start);
    s.staging = &data;
    try {
        writes();
    } catch (...) {
        s.staging = nullptr;
        data.layer.truncate(start);
        data.groups.pop_back();
        std::erase_if(data.watched_writes, [&](std::size_t i) { return i >= start; });
        std::erase_if(data.watched_ending_writes, [&](std::size_t i) { return i >= start; });
        throw;
    }
    s.staging = nullptr;
    return group;
}

PrefsStore::BackgroundWrite PrefsStore::batch_in_background(StagedRows staged, const std::function<void()>& writes)
{
    Impl& s = *impl_;
    s.settle();
    if (!staged.data_)
        return batch_in_background(writes);
    if (!s.checkpointer || s.batch_depth > 0) {
        // Committed as an ordinary batch, the staged rows first.
        const std::shared_ptr<StagedRows::Data> data = std::move(staged.data_);
        const std::uint64_t id = ++s.last_job;
        s.outcomes.insert_or_assign(id, batch([&] {
            for (const LayerWrite& w : data->layer.writes) {
                if (w.skipped)
                    continue;
                if (!w.value) {
                    delete_key(w.key);
                    continue;
                }
                std::visit([&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int>)
                        set_int(w.key, v);
                    else if constexpr (std::is_same_v<T, float>)
                        set_float(w.key, v);
                    else
                        set_string(w.key, v);
                }, *w.value);
            }
            writes();
        }));
        return {id};
    }
    s.staged_next = std::move(staged.data_);
    s.background_next = true;
    const std::uint64_t id = s.last_job + 1;
    (void)batch(writes);
    // Not taken when the batch could not start: freed on the thread all the same.
    if (s.staged_next)
        s.checkpointer->dispose(std::move(s.staged_next));
    s.staged_next.reset();
    return {id};
}

bool PrefsStore::take_in_staged_rows(std::size_t rows) { return impl_->keep_staged_step(rows); }

void PrefsStore::free_later(std::shared_ptr<const void> memory)
{
    if (impl_->checkpointer)
        impl_->checkpointer->dispose(std::move(memory));
}

bool PrefsStore::wait_for_background(std::chrono::milliseconds limit)
{
    return !impl_->checkpointer || impl_->checkpointer->wait_for_jobs(limit);
}

bool PrefsStore::watch(std::string_view key)
{
    if (std::find(impl_->watched.begin(), impl_->watched.end(), key) != impl_->watched.end())
        return false;
    impl_->watched.emplace_back(key);
    return true;
}

std::uint64_t PrefsStore::watched_version() const
{
    impl_->settle();
    return (impl_->others_count() << 40) + impl_->watched_changes + impl_->key_changes;
}

bool PrefsStore::watch_ending(std::string_view ending)
{
    auto& endings = impl_->watched_endings;
    if (std::find(endings.begin(), endings.end(), ending) != endings.end())
        return false;
    endings.emplace_back(ending);
    return true;
}

std::uint64_t PrefsStore::watched_ending_version() const
{
    impl_->settle();
    return (impl_->others_count() << 40) + impl_->watched_changes + impl_->ending_changes;
}

bool PrefsStore::in_batch() const { return impl_->batch_depth > 0; }

bool PrefsStore::at_commit(std::function<void()> flush, std::function<void()> dropped)
{
    if (impl_->batch_depth == 0)
        return false;
    impl_->commit_hooks.push_back({std::move(flush), std::move(dropped)});
    return true;
}

const std::filesystem::path& PrefsStore::file() const { return impl_->file; }

bool PrefsStore::wait_for_checkpoint(std::chrono::milliseconds limit)
{
    return !impl_->checkpointer || impl_->checkpointer->wait_idle(limit);
}

int PrefsStore::journal_pages() const { return impl_->journal_pages; }

} // namespace engine
