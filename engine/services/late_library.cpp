/*
 * Loads a shared library with dlopen and looks up its functions, either on the calling thread at
 * the first handle() or on a detached thread that load_in_turn starts. Both ways end in finish(),
 * which stores the outcome under mutex_ and wakes the waiters. done_ tells that the load ended;
 * loading_ becomes ready only after the last `then` of that thread, so handle() may return while
 * wait() still blocks.
 */
#include "engine/services/late_library.h"

#include <dlfcn.h>

#include <memory>
#include <thread>

#include "engine/core/log.h"

namespace engine {

LateLibrary::~LateLibrary() { wait(); }

void LateLibrary::wait()
{
    // Only the copy is made under the lock. Waiting with it held would deadlock, since the thread
    // takes mutex_ in finish() before it can complete the future.
    std::shared_future<void> loading;
    {
        std::lock_guard lock(mutex_);
        loading = loading_;
    }
    if (loading.valid())
        loading.wait();
}

LateLibrary::Loaded LateLibrary::open(const char* file_name)
{
    // Kept for the process: nothing it hands out may outlive it, and unloading gains nothing.
    void* lib = ::dlopen(file_name, RTLD_NOW | RTLD_LOCAL);
    if (lib)
        return {lib, {}};
    const char* why = ::dlerror();
    return {nullptr, std::string("cannot load ") + file_name + ": " + (why ? why : "unknown error")};
}

void LateLibrary::load_in_background(std::function<void()> then)
{
    load_in_turn({{this, std::move(then)}});
}

void LateLibrary::load_in_turn(std::vector<LateLoad> loads)
{
    auto finished = std::make_shared<std::promise<void>>();
    // With A and B in one call, A.wait() also lasts until B and its `then` are done.
    const std::shared_future<void> all = finished->get_future().share();
    // Each library is marked as loading before the thread starts, so that no caller loads it
    // meanwhile on its own.
    std::erase_if(loads, [&](const LateLoad& load) {
        // A library listed twice is dropped the second time, as its loading_ is valid by then; a
        // dropped entry's `then` does not run.
        std::lock_guard lock(load.library->mutex_);
        if (load.library->done_ || load.library->loading_.valid())
            return true;
        load.library->loading_ = all;
        return false;
    });
    if (loads.empty())
        return;
    std::thread([loads = std::move(loads), finished] {
        for (const LateLoad& load : loads) {
            LateLibrary& library = *load.library;
            library.finish(open(library.file_name_), !load.then);
            if (!load.then)
                continue;
            load.then();
            std::lock_guard lock(library.mutex_);
            library.prepared_ = true;
        }
        finished->set_value();
    }).detach();
}

void LateLibrary::finish(Loaded loaded, bool prepared)
{
    {
        std::lock_guard lock(mutex_);
        prepared_ = prepared_ || prepared;
        // Two threads in handle() may both have opened the file; the first outcome stays.
        if (done_)
            return;
        handle_ = loaded.first;
        error_ = std::move(loaded.second);
        done_ = true;
    }
    loaded_.notify_all();
}

void* LateLibrary::handle()
{
    std::unique_lock lock(mutex_);
    if (!done_ && !loading_.valid()) {
        lock.unlock();
        finish(open(file_name_), true);
        lock.lock();
    }
    // The thread's own `then` asks for the handle too: it is there by then.
    loaded_.wait(lock, [this] { return done_; });
    return handle_;
}

bool LateLibrary::ready()
{
    std::lock_guard lock(mutex_);
    return !loading_.valid() || prepared_;
}

std::string LateLibrary::error()
{
    std::lock_guard lock(mutex_);
    return error_;
}

void* LateLibrary::symbol(void* lib, const char* name)
{
    void* found = ::dlsym(lib, name);
    if (!found) {
        std::lock_guard lock(mutex_);
        // The first failure is kept: later missing names do not replace it.
        if (error_.empty())
            error_ = std::string(file_name_) + " has no " + name;
    }
    return found;
}

void LateLibrary::log_unloaded(std::string_view before, std::string_view after)
{
    log_error(std::string(before) + error() + std::string(after));
}

} // namespace engine
