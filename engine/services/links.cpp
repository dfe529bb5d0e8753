/*
 * Checks a link and passes it on to be opened. open_link hands what is_openable_link accepts to
 * the function held in opener_override, or to open_with_xdg_open while that is empty. The latter
 * looks the program up along the PATH and starts it through two forks, waiting only for the first
 * child. The override is shared by the whole process and has no lock.
 */
#include "engine/services/links.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/core/log.h"

extern char** environ;

namespace engine {

namespace {

LinkOpener& opener_override()
{
    static LinkOpener opener;
    return opener;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    // tolower is undefined for negative values, which a plain char above 0x7f may have, hence the
    // cast.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The first executable of that name along the PATH; empty when there is none.
std::string find_in_path(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr && *path != '\0' ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        std::size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        // An empty entry, which a shell takes for the current directory, is passed over: "/a::/b"
        // tries /a and /b only.
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos)
            return {};
        dirs.remove_prefix(colon + 1);
    }
}

} // namespace

bool is_openable_link(std::string_view url)
{
    if (url.empty() || url.size() > 8192)
        return false;
    for (char ch : url) {
        // Unsigned, so that the bytes of UTF-8 text (0x80 and up) pass; as negative chars they
        // would count as control characters.
        auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f)
            return false;
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string scheme = lower(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https")
        return rest.starts_with("//") && rest.size() > 2;
    if (scheme == "market" || scheme == "bazaar")
        return !rest.empty();
    return false;
}

Status open_link(std::string_view url)
{
    if (!is_openable_link(url)) {
        log_warning("Link refused: \"" + std::string(url) + "\" is not an http, https, market or bazaar link");
        return make_error("link refused");
    }
    const std::string text(url);
    const LinkOpener& opener = opener_override();
    Status opened = opener ? opener(text) : open_with_xdg_open(text);
    if (!opened)
        log_error("Link " + text + " could not be opened: " + opened.error().message);
    return opened;
}

void set_link_opener(LinkOpener opener) { opener_override() = std::move(opener); }

Status open_with_xdg_open(const std::string& url)
{
    const std::string program = find_in_path("xdg-open");
    if (program.empty())
        return make_error("xdg-open is not installed");
    // Everything the children need is made before forking: after fork only exec and _exit run.
    std::string arg0 = "xdg-open";
    std::string arg1 = url;
    std::vector<char*> argv = {arg0.data(), arg1.data(), nullptr};

    // The middle child exits at once, so the opener is adopted by init and never left a zombie
    // while the app runs on.
    pid_t middle = ::fork();
    if (middle < 0)
        return make_error(std::string("cannot start xdg-open: ") + std::strerror(errno));
    // Both children leave through _exit, which runs no exit handlers and flushes no stdio buffers
    // copied from the parent.
    if (middle == 0) {
        pid_t opener = ::fork();
        if (opener == 0) {
            ::execve(program.c_str(), argv.data(), environ);
            ::_exit(127);
        }
        ::_exit(opener < 0 ? 1 : 0);
    }
    // Starts at 0, so a wait that fails for a reason other than a signal counts as a start that
    // worked.
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    // The middle child exits with 1 when the second fork failed. A failed exec ends only the inner
    // child, with 127, and is not seen here.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return make_error("cannot start xdg-open");
    return Ok{};
}

} // namespace engine
