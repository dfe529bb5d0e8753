// Costs of the engine services on the frame's path: preference writes against a raw SQLite
// insert of the same row in the same run, and one HttpClient::poll step with 20 requests in
// flight against a loopback server.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"
#include "engine/services/http.h"
#include "engine/services/prefs.h"
#include "support/temp_dir.h"

namespace {

constexpr int kWrites = 10'000;

std::vector<std::string> make_keys()
{
    std::vector<std::string> keys;
    for (int i = 0; i < kWrites; ++i)
        keys.push_back("ZQkey" + std::to_string(i));
    return keys;
}

// The same table and upsert as the preferences store, driven directly.
class RawTable {
public:
    explicit RawTable(const std::filesystem::path& file)
    {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                          "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
                          " WITHOUT ROWID",
            nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_,
            "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
            " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
            -1, &put_, nullptr);
    }
    ~RawTable()
    {
        sqlite3_finalize(put_);
        sqlite3_close(db_);
    }
    void exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    void put(const std::string& key, int value)
    {
        sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(put_, 2, 0);
        sqlite3_bind_int(put_, 3, value);
        sqlite3_step(put_);
        sqlite3_reset(put_);
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
};

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Runs `ours` and `theirs` once per iteration, timed apart, on a store and a raw table of the
// same rows, so the ratio compares like with like on the same machine state. Gives the total
// seconds of each.
template <class Ours, class Theirs>
std::pair<double, double> compare(benchmark::State& state, Ours ours, Theirs theirs)
{
    const auto keys = make_keys();
    // Google Benchmark calls a benchmark several times: each call's folder goes with it, after
    // both databases are closed.
    const test_support::TempDir folder;
    engine::PrefsStore store(folder / "prefs.db");
    RawTable raw(folder / "raw.db");
    double ours_s = 0, theirs_s = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        auto start = Clock::now();
        ours(store, keys, round);
        ours_s += seconds_since(start);
        start = Clock::now();
        theirs(raw, keys, round);
        theirs_s += seconds_since(start);
    }
    return {ours_s, theirs_s};
}

// 10,000 writes in one batch against 10,000 raw inserts in one transaction.
void BM_PrefsBatchedVsRawInsert(benchmark::State& state)
{
    auto [ours, theirs] = compare(
        state,
        [](engine::PrefsStore& store, const std::vector<std::string>& keys, int round) {
            store.batch([&] {
                for (int i = 0; i < kWrites; ++i)
                    store.set_int(keys[static_cast<std::size_t>(i)], i + round);
            });
        },
        [](RawTable& raw, const std::vector<std::string>& keys, int round) {
            raw.exec("BEGIN IMMEDIATE");
            for (int i = 0; i < kWrites; ++i)
                raw.put(keys[static_cast<std::size_t>(i)], i + round);
            raw.exec("COMMIT");
        });
    const double n = static_cast<double>(state.iterations()) * kWrites;
    state.counters["batched_ns_per_write"] = ours / n * 1e9;
    state.counters["raw_ns_per_insert"] = theirs / n * 1e9;
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_PrefsBatchedVsRawInsert)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// 10,000 writes each in its own transaction, against raw SQLite doing the same.
void BM_PrefsSingleVsRawInsert(benchmark::State& state)
{
    auto [ours, theirs] = compare(
        state,
        [](engine::PrefsStore& store, const std::vector<std::string>& keys, int round) {
            for (int i = 0; i < kWrites; ++i)
                store.set_int(keys[static_cast<std::size_t>(i)], i + round);
        },
        [](RawTable& raw, const std::vector<std::string>& keys, int round) {
            for (int i = 0; i < kWrites; ++i)
                raw.put(keys[static_cast<std::size_t>(i)], i + round);
        });
    const double n = static_cast<double>(state.iterations()) * kWrites;
    state.counters["single_us_per_write"] = ours / n * 1e6;
    state.counters["raw_us_per_insert"] = theirs / n * 1e6;
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_PrefsSingleVsRawInsert)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A loopback HTTP server in one thread. Holding: it reads requests and never answers, so every
// request stays in flight. Answering: each request gets a small answer at once (keep-alive).
class LoopbackServer {
public:
    enum class Mode { Hold, Answer };

    explicit LoopbackServer(Mode mode) : mode_(mode)
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listener_, 128);
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~LoopbackServer()
    {
        stop_ = true;
        thread_.join();
        for (const pollfd& p : fds_)
            close(p.fd);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/ping"; }

private:
    void run()
    {
        fds_.push_back({listener_, POLLIN, 0});
        std::vector<std::string> pending(1);
        while (!stop_) {
            if (::poll(fds_.data(), fds_.size(), 20) <= 0)
                continue;
            for (std::size_t i = 0; i < fds_.size(); ++i) {
                if ((fds_[i].revents & POLLIN) == 0)
                    continue;
                if (i == 0) {
                    int client = accept(listener_, nullptr, nullptr);
                    if (client >= 0) {
                        fds_.push_back({client, POLLIN, 0});
                        pending.emplace_back();
                    }
                    continue;
                }
                char buffer[4096];
                ssize_t got = read(fds_[i].fd, buffer, sizeof buffer);
                if (got <= 0) {
                    fds_[i].events = 0; // closed by the client; left until the end
                    continue;
                }
                pending[i].append(buffer, static_cast<std::size_t>(got));
                std::size_t end;
                while (mode_ == Mode::Answer && (end = pending[i].find("\r\n\r\n")) != std::string::npos) {
                    pending[i].erase(0, end + 4);
                    static const char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK";
                    if (write(fds_[i].fd, kAnswer, sizeof kAnswer - 1) < 0)
                        break;
                }
            }
        }
    }

    Mode mode_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_ = false;
    std::vector<pollfd> fds_;
    std::thread thread_;
};

// One frame's poll() while 20 requests wait for their answers.
void BM_HttpPollTwentyInFlight(benchmark::State& state)
{
    LoopbackServer server(LoopbackServer::Mode::Hold);
    engine::HttpClient client;
    std::vector<std::shared_ptr<engine::HttpRequest>> requests;
    for (int i = 0; i < 20; ++i)
        requests.push_back(client.get(server.url()));
    // Let every connection be made and every request sent before measuring.
    for (int i = 0; i < 50; ++i) {
        client.poll();
        client.wait(std::chrono::milliseconds(2));
    }
    for (auto _ : state)
        client.poll();
    state.counters["in_flight"] = static_cast<double>(client.in_flight());
}
BENCHMARK(BM_HttpPollTwentyInFlight)->Unit(benchmark::kMicrosecond);

// One frame's poll() with 20 requests kept in flight against a server that answers at once:
// completions, callbacks and new requests included.
void BM_HttpPollTwentyChurning(benchmark::State& state)
{
    LoopbackServer server(LoopbackServer::Mode::Answer);
    engine::HttpClient client;
    std::vector<std::shared_ptr<engine::HttpRequest>> requests;
    for (int i = 0; i < 20; ++i)
        requests.push_back(client.get(server.url()));
    std::int64_t completed = 0;
    for (auto _ : state) {
        client.poll();
        for (auto& r : requests) {
            if (r->is_done()) {
                ++completed;
                r = client.get(server.url());
            }
        }
    }
    state.counters["completed_per_poll"] = static_cast<double>(completed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HttpPollTwentyChurning)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    auto counter = [](const char* name) {
        return [name](const bench::Results& r) { return r.counter(name, "ratio"); };
    };
    return bench::run_benchmarks(argc, argv,
        {
            {"10,000 preference writes in one batch / raw SQLite", counter("BM_PrefsBatchedVsRawInsert"), 1.2},
            {"HTTP poll with 20 requests in flight",
                [](const bench::Results& r) {
                    auto s = r.seconds("BM_HttpPollTwentyInFlight");
                    return s ? std::optional(*s * 1e3) : std::nullopt;
                },
                0.3, true, "ms"},
        });
}
