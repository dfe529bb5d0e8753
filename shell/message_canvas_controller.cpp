#include "shell/message_canvas_controller.h"

#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/owner_bound.h"
#include "engine/ui/layout_group.h"
#include "engine/tween/property_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

// Shows a button with its label and keeps its callback, or hides it when the label is empty.
void offer(const engine::Ref<engine::Button>& button, const engine::Ref<engine::Text>& caption,
           const std::string& label, const DialogButtonCallback& action, DialogButtonCallback& kept)
{
    const bool shown = !label.empty();
    if (button)
        button->object().set_active(shown);
    if (!shown)
        return;
    if (caption)
        caption->set_text_utf8(label);
    kept = action;
}

} // namespace

void MessageCanvasController::fill()
{
    ZomiqCore& core = ZomiqCore::get();
    if (core.dialogQueue.empty()) {
        close();
        return;
    }
    const QueuedDialog next = core.dialogQueue.front();
    // The texts come shaped; the labels take the font of the language's script.
    for (const auto& label : {MessageText, NoText, YesText, CancelText})
        if (label)
            Zomiq::FixFarsi("", 0, label.get());
    if (MessageText)
        MessageText->set_text_utf8(next.message);
    offer(NoButton, NoText, next.noLabel, next.onNo, noCallback);
    offer(YesButton, YesText, next.yesLabel, next.onYes, yesCallback);
    offer(CancelButton, CancelText, next.cancelLabel, next.onCancel, cancelCallback);
    if (Icon) {
        engine::Object* frame = Icon->object().parent();
        engine::Object& holder = frame ? *frame : Icon->object();
        if (next.icon) {
            Icon->set_sprite(next.icon);
            holder.set_active(true);
        } else {
            holder.set_active(false);
        }
    }
    core.dialogQueue.pop_front();
    pop();
}

void MessageCanvasController::pop()
{
    Zomiq::PlayDialogSound();
    if (!dialog)
        return;
    engine::Ref<engine::Object> panel = dialog;
    engine::tween_scale(panel->transform(), 1.3f, 0.3f).on_complete([panel] {
        if (panel)
            engine::tween_scale(panel->transform(), 1.0f, 0.1f);
    });
}

void MessageCanvasController::close()
{
    auto finish = engine::bound_to(*this, [this] {
        // A request that arrived while the panel shrank comes up now instead of waiting for the
        // next request.
        if (!ZomiqCore::get().dialogQueue.empty()) {
            fill();
            return;
        }
        if (auto* canvas = ZomiqCore::get().mainCanvas ? ZomiqCore::get().mainCanvas->get_component<OverlayCanvas>()
                                                       : nullptr)
            canvas->ShowMessageDialog(false);
        Zomiq::DeActivateMainCanvas();
    });
    if (!dialog) {
        finish();
        return;
    }
    engine::tween_scale(dialog->transform(), 0.0f, 0.2f).on_complete(finish);
}

void MessageCanvasController::answer(const DialogButtonCallback& callback)
{
    // The callback runs while the dialog still counts as shown, so a dialog it asks for joins
    // the queue and comes up next.
    const DialogButtonCallback run = callback;
    ZomiqCore::InvokeDialogCallback(run);
    fill();
}

void MessageCanvasController::OnYesClicked() { answer(yesCallback); }
void MessageCanvasController::OnNoClicked() { answer(noCallback); }
void MessageCanvasController::OnCancelClicked() { answer(cancelCallback); }

void ZQDialogResponsive::start() { grid_ = get_component<engine::GridLayoutGroup>(); }

void ZQDialogResponsive::update()
{
    if (!grid_)
        return;
    const engine::Vec2 screen = engine::Engine::current().screen_size();
    if (screen.x > screen.y) {
        grid_->constraint = engine::GridConstraint::FixedColumnCount;
        grid_->cell_size.x = 400;
    } else {
        grid_->constraint = engine::GridConstraint::FixedRowCount;
        grid_->cell_size.y = 100;
    }
}
