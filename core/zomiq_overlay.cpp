#include "core/zomiq.h"

#include "core/upward.h"
#include "core/zomiq_core.h"

// Until the overlay exists, dialogs only wait in the queue; toasts go to whatever registered
// itself to show them.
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

void Zomiq::Toast(const std::string& text, float seconds)
{
    ShowToastUpward(text, seconds);
}
