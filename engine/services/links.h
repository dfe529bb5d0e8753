#pragma once
// Opening links with the desktop's handler for links (xdg-open, started without a shell). Only
// web pages and the app stores' links are opened: http, https, market and bazaar; anything else
// is refused and logged. Nothing is reported back about what the handler then does.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/expected.h"

namespace engine {

// Hands one checked link to whatever opens it. Tests replace it to record the links.
using LinkOpener = std::function<Status(const std::string& url)>;

// True for an http, https, market or bazaar link (scheme in any case) without blanks or
// control characters.
bool is_openable_link(std::string_view url);

// Checks the link and hands it to the current opener. A refusal or a failure to start the
// opener is logged here and returned.
Status open_link(std::string_view url);

// Replaces the opener for the whole process; an empty function restores xdg-open.
void set_link_opener(LinkOpener opener);

// The default opener: runs "xdg-open <url>" from the PATH as a detached process, through
// fork and exec with an argument vector, never a shell.
Status open_with_xdg_open(const std::string& url);

} // namespace engine
