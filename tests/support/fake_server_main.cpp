// fake_server: the tests' platform server as a program, serving the fixture user, so the app
// can be run against it by hand:
//
//   build/tests/fake_server --port 8765 &
//   build/app/storybook --server http://127.0.0.1:8765
//
// Without --port (or with --port 0) it takes a free port and prints its address first. A port
// in use is refused: the server never shares a port with another process.
// Every request is printed on standard output with its form (secret fields as "***"). The sync
// answer is tagged with the built-in sync secret, or with --secret KEY when the app runs with
// another. Stops on Ctrl-C or SIGTERM.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/built_in_keys.h"
#include "net/log_redaction.h"
#include "support/fake_server.h"
#include "support/platform_fixtures.h"

namespace {

int usage()
{
    std::fputs("usage: fake_server [--port P] [--secret KEY] [--rows N]   (P from 1 to 65535; 0 or none: a free port)\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int port = 0;
    std::string secret = BuiltInKeys::get().SecretKey;
    long rows = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            const std::string text = argv[++i];
            if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
                return usage();
            port = std::stoi(text);
        }
        else if (arg == "--secret" && i + 1 < argc)
            secret = argv[++i];
        else if (arg == "--rows" && i + 1 < argc)
            rows = std::atol(argv[++i]);
        else
            return usage();
    }
    if (port < 0 || port > 65535 || rows < 0 || rows > 1000000)
        return usage();

    // Block the stop signals before the server thread starts, so only sigwait sees them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    try {
        test_support::FakeServer server(test_support::FakeServer::Transport::Http, port);
        test_support::serve_fixture_user(server, secret);
        // By hand the daily gift scene is worth a look with a full wheel, and its prize with a
        // server that keeps the wallet; the tests' fixed sync answer carries one gift.
        test_support::serve_fixture_wallet(server, secret, test_support::fixture_wheel_gifts(5));
        // Lists of thousands, to see how the list screens hold a large community.
        if (rows > 0)
            test_support::serve_many_rows(server, static_cast<std::size_t>(rows));
        server.set_request_listener([](const test_support::RecordedRequest& r) {
            std::printf("%s %s%s%s\n", r.method.c_str(), r.target.c_str(), r.form.empty() ? "" : " ",
                RedactFormForLog(r.form).c_str());
            std::fflush(stdout);
        });
        std::printf("fake_server serving the fixture user on %s\n", server.url().c_str());
        std::fflush(stdout);
        int signal = 0;
        sigwait(&stop_signals, &signal);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fake_server: %s\n", e.what());
        return 1;
    }
    return 0;
}
