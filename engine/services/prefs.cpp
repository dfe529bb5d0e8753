#include "engine/services/prefs.h"

#include <cerrno>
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
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/expected.h"
#include "engine/core/log.h"
#include "engine/services/files.h"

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

// The one thread the store owns (the rest of the program keeps to the main thread): copying the
// journal back into the file takes 10 to 15 ms, more than a frame can spare, and a passive
// checkpoint on a connection of its own never holds up the main connection's writes.
class Checkpointer {
public:
    // Takes over `db`, a connection to the store's file made for this thread alone; it is used
    // and closed on the thread from then on.
    explicit Checkpointer(DbHandle db) : db_(std::move(db)), thread_([this] { run(); }) {}
    // A checkpoint still asked for is left to the main connection's close.
    ~Checkpointer()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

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

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || done_ < requested_; });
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
        db_.reset();
    }

    DbHandle db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::uint64_t requested_ = 0;
    std::uint64_t done_ = 0;
    bool stop_ = false;
    std::string failure_;
    // Last, so that the thread starts once everything it uses exists.
    std::thread thread_;
};

} // namespace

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
    // The multi-row write of set_many, prepared on first use.
    StmtHandle put_rows;
    StmtHandle data_version;
    // SAVEPOINT, RELEASE and ROLLBACK TO of each nesting depth, prepared on first use: a
    // protected value written inside an outer batch nests one, so they run by the thousand.
    struct Savepoint {
        StmtHandle open, release, undo;
    };
    // A deque: a deeper batch adds one while an outer one holds its own.
    std::deque<Savepoint> savepoints;
    int batch_depth = 0;
    // Keys watched for change, and the count their changes move.
    std::vector<std::string> watched;
    std::uint64_t watched_changes = 0;
    void touched(std::string_view key)
    {
        for (const auto& w : watched)
            if (w == key) {
                ++watched_changes;
                return;
            }
    }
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
    // Only for a store on disk; without it SQLite checkpoints inside the commits as usual.
    std::unique_ptr<Checkpointer> checkpointer;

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
    // Looks a key up; runs `read` on the row when the key holds a value of `kind`.
    bool read(std::string_view key, Kind kind, const std::function<void(sqlite3_stmt*)>& read_value);
};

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
    if (on_disk) {
        // Made private before SQLite first touches it; its journal files take the same mode.
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return {Fault::Unreachable, std::string(std::strerror(errno))};
        ::fchmod(fd, 0600);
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
    if ((rc = exec("PRAGMA journal_mode=WAL")) != SQLITE_OK || (rc = exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK
        || (rc = exec(kSchema)) != SQLITE_OK)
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
    put_rows.reset();
    data_version.reset();
    savepoints.clear();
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
    checkpointer = std::make_unique<Checkpointer>(std::move(second));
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

bool PrefsStore::Impl::read(std::string_view key, Kind kind, const std::function<void(sqlite3_stmt*)>& read_value)
{
    if (!get)
        return false;
    StmtUse use(get.get());
    bind_text(use.get(), 1, key);
    int rc = sqlite3_step(use.get());
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE)
            log_error("Preferences read of \"" + std::string(key) + "\" failed: " + db_message(db.get(), rc));
        return false;
    }
    if (sqlite3_column_int(use.get(), 0) != static_cast<int>(kind))
        return false;
    read_value(use.get());
    return true;
}

PrefsStore::PrefsStore(std::filesystem::path file) : impl_(std::make_unique<Impl>())
{
    impl_->file = std::move(file);
    impl_->open_or_replace();
}

PrefsStore::~PrefsStore() = default;

int PrefsStore::get_int(std::string_view key, int fallback) const
{
    int value = fallback;
    impl_->read(key, Kind::Int, [&](sqlite3_stmt* stmt) { value = sqlite3_column_int(stmt, 1); });
    return value;
}

float PrefsStore::get_float(std::string_view key, float fallback) const
{
    float value = fallback;
    impl_->read(key, Kind::Float, [&](sqlite3_stmt* stmt) { value = static_cast<float>(sqlite3_column_double(stmt, 1)); });
    return value;
}

std::string PrefsStore::get_string(std::string_view key, std::string_view fallback) const
{
    std::string value(fallback);
    impl_->read(key, Kind::Text, [&](sqlite3_stmt* stmt) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        value.assign(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
    });
    return value;
}

bool PrefsStore::has_key(std::string_view key) const
{
    if (!impl_->get)
        return false;
    StmtUse use(impl_->get.get());
    bind_text(use.get(), 1, key);
    return sqlite3_step(use.get()) == SQLITE_ROW;
}

void PrefsStore::set_int(std::string_view key, int value)
{
    impl_->put_value(key, Kind::Int, [&](sqlite3_stmt* stmt) { sqlite3_bind_int(stmt, 3, value); });
}

void PrefsStore::set_float(std::string_view key, float value)
{
    impl_->put_value(key, Kind::Float, [&](sqlite3_stmt* stmt) { sqlite3_bind_double(stmt, 3, value); });
}

void PrefsStore::set_string(std::string_view key, std::string_view value)
{
    impl_->put_value(key, Kind::Text, [&](sqlite3_stmt* stmt) { bind_text(stmt, 3, value); });
}

namespace {

constexpr std::size_t kRowsPerStatement = 64;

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

} // namespace

Status PrefsStore::set_many(const std::vector<Row>& rows)
{
    Impl& s = *impl_;
    if (!s.put_rows && s.db) {
        std::string sql = "INSERT INTO prefs (key, kind, value) VALUES (?, ?, ?)";
        for (std::size_t i = 1; i < kRowsPerStatement; ++i)
            sql += ", (?, ?, ?)";
        // A key twice in one statement updates the row its first copy made, so the last one wins.
        sql += " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
        if (auto stmt = s.prepare(sql.c_str()))
            s.put_rows = std::move(*stmt);
    }
    auto write_rows = [&] {
        if (!s.watched.empty())
            for (const Row& row : rows)
                s.touched(row.key);
        std::size_t i = 0;
        for (; s.put_rows && i + kRowsPerStatement <= rows.size(); i += kRowsPerStatement) {
            StmtUse use(s.put_rows.get());
            for (std::size_t slot = 0; slot < kRowsPerStatement; ++slot)
                bind_row(use.get(), slot, rows[i + slot]);
            s.run_write(use.get(), "write", rows[i].key);
        }
        for (; i < rows.size() && s.put; ++i) {
            StmtUse use(s.put.get());
            bind_row(use.get(), 0, rows[i]);
            s.run_write(use.get(), "write", rows[i].key);
        }
    };
    // Inside a batch the rows need no savepoint of their own: a write that fails rolls the
    // outermost batch back whole, and writing rows throws nothing.
    if (s.batch_depth > 0) {
        write_rows();
        return s.batch_failed ? Status(make_error("a write of the batch failed")) : Status(Ok{});
    }
    return batch(write_rows);
}

void PrefsStore::delete_key(std::string_view key)
{
    if (!impl_->remove)
        return;
    impl_->touched(key);
    StmtUse use(impl_->remove.get());
    bind_text(use.get(), 1, key);
    impl_->run_write(use.get(), "delete", key);
}

void PrefsStore::delete_all()
{
    if (!impl_->remove_all)
        return;
    ++impl_->watched_changes;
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
            ++s.watched_changes;
            s.step_once(sp->release.get());
            throw;
        }
        --s.batch_depth;
        s.step_once(sp->release.get());
        // Whether it lands is decided when the outermost batch commits.
        return s.batch_failed ? Status(make_error("a write of the batch failed")) : Status(Ok{});
    }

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
        ++s.watched_changes;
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

void PrefsStore::watch(std::string key)
{
    if (std::find(impl_->watched.begin(), impl_->watched.end(), key) == impl_->watched.end())
        impl_->watched.push_back(std::move(key));
}

std::uint64_t PrefsStore::watched_version() const
{
    // SQLite's count of commits by other connections to the file; this connection's own leave it.
    Impl& s = *impl_;
    std::uint64_t others = 0;
    if (!s.data_version && s.db)
        if (auto stmt = s.prepare("PRAGMA data_version"))
            s.data_version = std::move(*stmt);
    if (s.data_version) {
        StmtUse use(s.data_version.get());
        if (sqlite3_step(use.get()) == SQLITE_ROW)
            others = static_cast<std::uint64_t>(sqlite3_column_int64(use.get(), 0));
    }
    return (others << 40) + s.watched_changes;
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
