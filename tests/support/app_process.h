#pragma once
// A program (the real storybook) run as a child, with its stdout and stderr read back through
// one pipe. Waits block on the pipe and on the child, never on a clock.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace test_support {

class AppProcess {
public:
    // Starts `program` with these arguments, the dummy SDL drivers (unless `extra_env` names a
    // video driver or a display, or an audio driver) and `extra_env` ("NAME=value").
    AppProcess(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& extra_env = {});
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // Reads the output until a line holding `text` has come, or the output ends.
    bool wait_for(std::string_view text);
    void send(int signal);
    // The exit status, or 128 + the signal that ended it. Reads the rest of the output first.
    int finish();
    const std::string& output() const { return output_; }
    // The processor time the child used, in seconds, once it has finished.
    double cpu_seconds() const { return cpu_seconds_; }

private:
    bool read_some();
    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
    int status_ = -1;
    double cpu_seconds_ = 0;
};

// Runs the program to its end.
struct AppResult {
    int status;
    std::string output;
};
AppResult run_app(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& extra_env = {});

inline AppProcess::AppProcess(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& extra_env)
{
    std::vector<std::string> argv_text = {program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string_view entry(*e);
        if (!entry.starts_with("SDL_VIDEODRIVER=") && !entry.starts_with("SDL_AUDIODRIVER=") && !entry.starts_with("DISPLAY="))
            env_text.emplace_back(entry);
    }
    bool driver_given = false;
    bool audio_given = false;
    for (const auto& e : extra_env) {
        driver_given = driver_given || e.starts_with("SDL_VIDEODRIVER=") || e.starts_with("DISPLAY=");
        audio_given = audio_given || e.starts_with("SDL_AUDIODRIVER=");
    }
    if (!audio_given)
        env_text.emplace_back("SDL_AUDIODRIVER=dummy");
    if (!driver_given)
        env_text.emplace_back("SDL_VIDEODRIVER=dummy");
    env_text.insert(env_text.end(), extra_env.begin(), extra_env.end());

    auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> out;
        for (auto& t : texts)
            out.push_back(t.data());
        out.push_back(nullptr);
        return out;
    };
    auto argv = pointers(argv_text);
    auto envp = pointers(env_text);

    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    out_ = pipe_fds[0];
}

inline AppProcess::~AppProcess()
{
    if (status_ < 0 && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        finish();
    }
    if (out_ >= 0)
        ::close(out_);
}

inline bool AppProcess::read_some()
{
    if (out_ < 0)
        return false;
    char buffer[4096];
    for (;;) {
        ssize_t got = ::read(out_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        output_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
}

inline bool AppProcess::wait_for(std::string_view text)
{
    while (output_.find(text) == std::string::npos)
        if (!read_some())
            return false;
    return true;
}

inline void AppProcess::send(int signal)
{
    if (pid_ > 0 && status_ < 0)
        ::kill(pid_, signal);
}

inline int AppProcess::finish()
{
    if (status_ >= 0 || pid_ <= 0)
        return status_;
    while (read_some()) {
    }
    int raw = 0;
    rusage usage{};
    while (::wait4(pid_, &raw, 0, &usage) < 0 && errno == EINTR) {
    }
    cpu_seconds_ = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return status_;
}

inline AppResult run_app(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& extra_env)
{
    AppProcess app(program, args, extra_env);
    const int status = app.finish();
    return {status, app.output()};
}

} // namespace test_support
