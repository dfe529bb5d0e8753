#pragma once
// The messages of the platform's dialogs: the one shown, then those waiting in the queue.

#include <string>
#include <vector>

#include "core/zomiq_core.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "shell/message_canvas_controller.h"

namespace test_support {

inline std::vector<std::string> shown_dialogs()
{
    std::vector<std::string> messages;
    const ZomiqCore& core = ZomiqCore::get();
    if (core.isDialogShown && core.messageAlert && core.messageAlert->active_self())
        if (auto* panel = core.messageAlert->get_component<MessageCanvasController>())
            messages.push_back(panel->MessageText->text_utf8());
    for (const auto& d : core.dialogQueue)
        messages.push_back(d.message);
    return messages;
}

} // namespace test_support
