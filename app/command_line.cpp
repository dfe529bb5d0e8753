#include "app/command_line.h"

#include <charconv>

const char* usage_text()
{
    return "usage: storybook [options]\n"
           "  --headless         run offscreen, with no window (implied when there is no display)\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot FILE  write the last frame to FILE (PNG, or JPEG for .jpg)\n"
           "  --data-dir DIR     keep preferences, logs and cached files in DIR\n"
           "  --server URL       talk to this server instead of the default\n"
           "  --help             show this text\n";
}

ParsedCommandLine parse_command_line(const std::vector<std::string>& args)
{
    ParsedCommandLine out;
    CommandLine& o = out.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                out.error = a + " needs a value";
                return false;
            }
            into = args[++i];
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
            long n = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || end != v.data() + v.size() || n < 0) {
                out.error = "--frames needs a whole number, not '" + v + "'";
                return out;
            }
            o.frames = n;
        } else if (a == "--screenshot") {
            if (!value(v))
                return out;
            o.screenshot = v;
        } else if (a == "--data-dir") {
            if (!value(v))
                return out;
            o.data_dir = v;
        } else if (a == "--server") {
            if (!value(v))
                return out;
            o.server = v;
        } else {
            out.error = "unknown option '" + a + "'";
            return out;
        }
    }
    return out;
}
