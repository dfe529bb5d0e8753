#pragma once
// One request's or answer's work (encoding a form, reading an answer) done on a thread of its
// own when it is long, so that the frame it comes in does not carry it, and at once when it is
// short. The thread touches nothing but what the work took with it; the routine that waits for
// it (co_await on the shared pointer) picks the result up on the main thread. While it runs it
// counts as in flight on the HTTP client (HttpClient::begin_answer_work), so whoever waits for an
// idle client waits for it too.

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "engine/services/http.h"

template <class T>
class OffThreadWork {
public:
    bool is_done() const { return shared_->done.load(std::memory_order_acquire); }

    OffThreadWork() = default;
    OffThreadWork(const OffThreadWork&) = delete;
    OffThreadWork& operator=(const OffThreadWork&) = delete;
    // Waits for work still running: the thread never outlives its result.
    ~OffThreadWork()
    {
        if (thread_.joinable())
            thread_.join();
    }

protected:
    // Runs `work` (giving a T) now, or with `off_thread` on a thread of its own; there `after`
    // runs once the work and what it took with it are gone, before the result counts as done.
    template <class Work, class After>
    void run(bool off_thread, engine::HttpClient& client, Work work, After after)
    {
        if (!off_thread) {
            shared_->result.emplace(work());
            shared_->done = true;
            return;
        }
        thread_ = std::thread([shared = shared_, work = std::optional<Work>(std::move(work)), after,
                                  busy = client.begin_answer_work()]() mutable {
            shared->result.emplace((*work)());
            work.reset();
            after();
            // Done before the client stops counting it: whoever saw the client idle finds it done.
            shared->done.store(true, std::memory_order_release);
            busy.reset();
        });
    }

    // The result once done; taken once, none after that.
    std::optional<T> take_result()
    {
        if (thread_.joinable())
            thread_.join();
        return std::exchange(shared_->result, std::nullopt);
    }

private:
    struct Shared {
        std::optional<T> result;
        std::atomic<bool> done = false;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::thread thread_;
};
