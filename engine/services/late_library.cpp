#include "engine/services/late_library.h"

#include <dlfcn.h>

#include <chrono>

#include "engine/core/log.h"

namespace engine {

LateLibrary::~LateLibrary()
{
    if (loading_.valid())
        loading_.wait();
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

void LateLibrary::load_in_background()
{
    std::lock_guard lock(mutex_);
    if (done_ || loading_.valid())
        return;
    loading_ = std::async(std::launch::async, [name = file_name_] { return open(name); });
}

void* LateLibrary::handle()
{
    std::lock_guard lock(mutex_);
    if (!done_) {
        Loaded loaded = loading_.valid() ? loading_.get() : open(file_name_);
        handle_ = loaded.first;
        error_ = std::move(loaded.second);
        done_ = true;
    }
    return handle_;
}

bool LateLibrary::ready()
{
    std::lock_guard lock(mutex_);
    return done_ || !loading_.valid() || loading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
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
