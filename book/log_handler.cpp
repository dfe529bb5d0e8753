#include "book/log_handler.h"

#include <string>

#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace {

// The last `lines` lines of the text; all of it when it has fewer.
std::string last_lines(const std::string& text, int lines)
{
    std::size_t start = text.size();
    for (int n = 0; n < lines && start > 0; ++n) {
        const std::size_t newline = text.rfind('\n', start - 1);
        if (newline == std::string::npos)
            return text;
        start = newline;
    }
    return text.substr(start < text.size() && text[start] == '\n' ? start + 1 : start);
}

} // namespace

void LogHandler::update()
{
    const ZomiqCore& core = ZomiqCore::get();
    // The log only grows, so its length says whether the label is behind.
    if (!core.isLogShown || !LogText || core.logText.size() == shown_length_)
        return;
    LogText->set_text_utf8(last_lines(core.logText, maxShownLines));
    shown_length_ = core.logText.size();
}

void LogHandler::ShowLogs()
{
    ZomiqCore& core = ZomiqCore::get();
    if (!core.DeveloperMode)
        return;
    Zomiq::ActivateMainCanvas();
    core.isLogShown = true;
    object().set_active(true);
}

void LogHandler::HideLogs()
{
    ZomiqCore::get().isLogShown = false;
    object().set_active(false);
    Zomiq::DeActivateMainCanvas();
}
