#include "core/zomiq.h"

#include "core/zomiq_core.h"
#include "engine/core/log.h"

// Until the overlay exists, dialogs only wait in the queue and toasts go to the log.
void Zomiq::ShowMessageDialog(const std::string& message, const std::string& yesText,
                              DialogButtonCallback onYes, const std::string& noText,
                              DialogButtonCallback onNo, const std::string& cancelText,
                              DialogButtonCallback onCancel, engine::Ref<engine::Sprite> icon)
{
    QueuedDialog dialog;
    dialog.message = message;
    dialog.yesLabel = yesText;
    dialog.noLabel = noText;
    dialog.cancelLabel = cancelText;
    dialog.icon = icon;
    dialog.onYes = std::move(onYes);
    dialog.onNo = std::move(onNo);
    dialog.onCancel = std::move(onCancel);
    ZomiqCore::get().dialogQueue.push_back(std::move(dialog));
}

void Zomiq::Toast(const std::string& text, float)
{
    engine::log_info("toast: " + text);
}
