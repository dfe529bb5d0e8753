/*
 * Turns the argument list into options or a single error text. parse_command_line walks the
 * arguments once and stops at the first mistake; the screenshot path and the server URL go to
 * checkers that return an empty string for a good value, so a caller has to test the error before
 * using the options. The screenshot check touches the disk, so parsing can briefly create a file.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "engine/services/numbers.h"

namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Why the screenshot cannot be written where asked; empty when it can.
std::string screenshot_problem(const std::filesystem::path& file)
{
    const std::string ext = lower(file.extension().string());
    if (ext != ".png" && ext != ".jpg" && ext != ".jpeg")
        return "--screenshot needs a .png, .jpg or .jpeg file, not '" + file.string() + "'";
    if (!file.has_filename() || file.filename() == ext)
        return "--screenshot needs a file name, not '" + file.string() + "'";
    // A bare name such as shot.png has no parent path, so the current folder is checked instead.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return "--screenshot: no folder '" + folder.string() + "' to write into";
    // A real open, not a look at the permission bits, which say nothing for root or for /proc.
    // An existing file is opened without truncating it; a file the probe makes is removed again.
    bool made = true;
    // O_EXCL makes this open fail with EEXIST when the name is taken, so made stays true only for
    // a file this call created, and the unlink below cannot remove one that was already there.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        made = false;
        fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    }
    if (fd < 0)
        return "--screenshot: cannot write '" + file.string() + "': " + std::strerror(errno);
    ::close(fd);
    if (made)
        ::unlink(file.c_str());
    return {};
}

} // namespace

std::string server_url_problem(std::string_view url)
{
    // Only a copy of the first eight characters is lowered, enough for the longer scheme, so an
    // upper-case scheme passes and the URL itself keeps its case.
    const std::string prefix = lower(url.substr(0, std::min<std::size_t>(url.size(), 8)));
    std::size_t start = 0;
    if (prefix.starts_with("https://"))
        start = 8;
    else if (prefix.starts_with("http://"))
        start = 7;
    else
        return "the server must be an http:// or https:// URL";
    // Read as unsigned, bytes from 0x80 up stay above the blank and pass; as negative chars they
    // would be refused.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f)
            return "the server URL must not hold blanks or control characters";
    // The text me:x@host:80/p is cut to me:x@host:80, then host:80, then host. The user part has
    // to go before the search for a colon, which would otherwise stop inside it.
    std::string_view authority = url.substr(start);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    // A bracketed IPv6 host holds colons itself, so [::1]:80 is read up to the bracket and gives
    // ::1. With no closing bracket the host is left empty and is refused below.
    if (host.starts_with('[')) {
        const auto close = host.find(']');
        host = close == std::string_view::npos ? std::string_view() : host.substr(1, close - 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty())
        return "the server URL has no host";
    return {};
}

std::string usage_text(const UsageDefaults& defaults)
{
    return "usage: storybook [options]\n"
           "  --headless         run offscreen, with no window (implied when there is no display)\n"
           "  --frames N         stop after N frames; without it the app runs until its window is\n"
           "                     closed or the process is stopped (Ctrl+C, SIGTERM or SIGHUP)\n"
           "  --screenshot FILE  write the last frame to FILE (.png, or .jpg/.jpeg for JPEG)\n"
           "  --scene NAME       start in the scene NAME instead of the first one\n"
           "  --data-dir DIR     keep preferences, keys, the log and screenshots in DIR; cached\n"
           "                     pictures go beside it, their names starting with DIR's name\n"
           "                     (default: "
        + (defaults.data_dir.empty() ? std::string("none known; set HOME or give --data-dir") : defaults.data_dir)
        + ")\n"
          "  --server URL       talk to this http or https server (default: "
        + defaults.server
        + ")\n"
          "  --help             show this text\n";
}

// A repeated option overrides its earlier value. --help does not end the loop, so a mistake after
// it is still reported.
ParsedCommandLine parse_command_line(const std::vector<std::string>& args)
{
    ParsedCommandLine out;
    CommandLine& o = out.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The option's value: present and not empty.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                out.error = a + " needs a value";
                return false;
            }
            // Moving i here makes the loop skip the value. The reference a still names the
            // option's own element, so the error below shows the option and not its value.
            into = args[++i];
            if (into.empty()) {
                out.error = a + " needs a value, not an empty text";
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!value(v))
                return out;
            // A failed parse becomes -1, so text that is no number and a negative number share one
            // error, while 0 gets its own.
            const auto n = engine::parse_int64(v, engine::IntegerText::Exact).value_or(-1);
            if (n < 0) {
                out.error = "--frames needs a whole number, not '" + v + "'";
                return out;
            }
            if (n == 0) {
                out.error = "--frames needs at least 1 frame, not 0";
                return out;
            }
            o.frames = n;
        } else if (a == "--screenshot") {
            if (!value(v))
                return out;
            if (out.error = screenshot_problem(v); !out.error.empty())
                return out;
            o.screenshot = v;
        } else if (a == "--scene") {
            if (!value(v))
                return out;
            o.scene = v;
        } else if (a == "--data-dir") {
            if (!value(v))
                return out;
            o.data_dir = v;
        } else if (a == "--server") {
            if (!value(v))
                return out;
            if (std::string problem = server_url_problem(v); !problem.empty()) {
                out.error = "--server '" + v + "': " + problem;
                return out;
            }
            o.server = v;
        } else {
            out.error = "unknown option '" + a + "'";
            return out;
        }
    }
    return out;
}
