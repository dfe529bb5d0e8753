#pragma once
// Shared libraries the first frame does not use (libcurl for HTTP, SDL2_mixer for sound), loaded
// with dlopen when first used instead of when the program starts: together with what they pull
// in they are some fifty libraries, which would otherwise cost more at start than the first frame
// itself. The program may start the load on a thread at once (load_in_background), so that the
// library is usually there by the time the first request or sound needs it. Not for libraries the
// first frame draws with (SDL2, SDL2_ttf, SDL2_image): those are linked as usual.
//
//     const CurlApi* curl = curl_api();        // loads, or waits for the thread's load
//     if (!curl) log_error(curl_library().error());
//
// A library that cannot be loaded (or lacks a function) is an error value, logged by the caller:
// HTTP requests then fail and sound is silent, the rest of the app goes on.

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include <utility>

namespace engine {

class LateLibrary;

// A library to load on a thread, and what to do there once it is loaded.
struct LateLoad {
    LateLibrary* library;
    std::function<void()> then;
};

class LateLibrary {
public:
    explicit LateLibrary(const char* file_name) : file_name_(file_name) {}
    // Waits for a load still running on its thread.
    ~LateLibrary();
    // Waits for a load begun on a thread, and what follows it there, to end. A program leaving
    // early calls this first: a library's set-up still running would race the process's exit
    // (OpenSSL's clean-up, for libcurl).
    void wait();
    LateLibrary(const LateLibrary&) = delete;
    LateLibrary& operator=(const LateLibrary&) = delete;

    // Starts loading on a thread of its own and returns at once; does nothing once a load began.
    // `then` runs on that thread after the load, before ready() says so: looking up the
    // library's functions there (functions<Table>) keeps dlsym, which waits for any other
    // library being loaded, off the calling thread.
    void load_in_background(std::function<void()> then = {});
    // Loads these one after the other on one thread of their own, each followed by its `then`.
    // One thread rather than one each: a thread made while another loads a library waits for
    // that load, and two loads at once take as long as one after the other.
    static void load_in_turn(std::vector<LateLoad> loads);
    // The library's handle, loading it now or waiting for the thread's load; null when it cannot
    // be loaded (error() says why).
    void* handle();
    // Whether handle() and what `then` prepared would be had without waiting for the thread
    // (with no load begun, handle() may still load now).
    bool ready();
    // Why the library could not be loaded; empty when it was.
    std::string error();
    const char* file_name() const { return file_name_; }

    // Looks every name up after loading; false (with error() set) when one is missing.
    template <class Table>
    bool resolve(Table& table)
    {
        void* lib = handle();
        if (!lib)
            return false;
        bool all = true;
        table.for_each([&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(symbol(lib, name));
            all = all && fn != nullptr;
        });
        return all;
    }

    // The library's function table, resolved once (one table type per library): the first
    // call loads the library or waits for the thread's load, and when that fails logs
    // `before` + error() + `after` and gives null, as every later call does.
    template <class Table>
    const Table* functions(std::string_view before, std::string_view after = "")
    {
        static Table table;
        static const Table* resolved = resolve(table) ? &table : (log_unloaded(before, after), nullptr);
        return resolved;
    }

private:
    using Loaded = std::pair<void*, std::string>;
    void* symbol(void* lib, const char* name);
    void log_unloaded(std::string_view before, std::string_view after);
    static Loaded open(const char* file_name);
    void finish(Loaded loaded, bool prepared);

    const char* file_name_;
    std::mutex mutex_;
    std::condition_variable loaded_;
    std::shared_future<void> loading_;
    bool done_ = false;
    bool prepared_ = false; // the load and what follows it are done
    void* handle_ = nullptr;
    std::string error_;
};

} // namespace engine
