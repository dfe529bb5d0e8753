#pragma once
// The platform's one message dialog on the overlay canvas: shows the oldest waiting request of
// the core's dialog queue with up to three labelled buttons and an optional icon, pops in with a
// sound, and after a button's callback shows the next request or shrinks away.

#include "core/callbacks.h"
#include "core/overlay_hooks.h"
#include "core/shared_records.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
class Image;
class Text;
class Button;
class GridLayoutGroup;
} // namespace engine

class MessageCanvasController : public DialogPanel {
public:
    engine::Ref<engine::Text> MessageText;
    engine::Ref<engine::Text> NoText;
    engine::Ref<engine::Text> YesText;
    engine::Ref<engine::Text> CancelText;
    engine::Ref<engine::Image> Icon; // its parent is the icon frame
    engine::Ref<engine::Button> CancelButton;
    engine::Ref<engine::Button> NoButton;
    engine::Ref<engine::Button> YesButton;
    engine::Ref<engine::Object> dialog; // the panel that scales

    void fill() override;
    void OnYesClicked();
    void OnNoClicked();
    void OnCancelClicked();

private:
    void pop();
    void close();
    void answer(const DialogButtonCallback& callback);

    DialogButtonCallback noCallback;
    DialogButtonCallback yesCallback;
    DialogButtonCallback cancelCallback;
};

// The parts of the leagues screen's price dialog; no behaviour.
class DialogBox : public engine::Component {
public:
    engine::Ref<engine::Text> coin_txt, gem_txt, ticket_txt, umoney_txt, free_txt, titleText, MainText, priceC1,
        priceC2, next_btn_text, back_btn_text;
    engine::Ref<engine::Button> dialogButton, backButton, closeBtn;
    engine::Ref<engine::Object> coin_group, gem_group, ticket_group, umoney_group, Buy;
};

// Lays a dialog's grid out in columns 400 wide on a landscape screen and in rows 100 high on a
// portrait or square one; the count of columns or rows is the grid's own.
class ZQDialogResponsive : public engine::Component {
protected:
    void start() override;
    void update() override;

private:
    engine::Ref<engine::GridLayoutGroup> grid_;
};

// No behaviour.
class HideDialog : public engine::Component {};
