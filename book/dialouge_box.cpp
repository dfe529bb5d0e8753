/*
 * Fills the message box, slides it in and acts on the answer. ShowAlert and SetUpMsg pick the
 * buttons, then share set_message and come_in. SetUpMsg stores the link and book that DoAction and
 * update use later, and HideBox calls off the wait.
 */
#include "book/dialouge_box.h"

#include "book/audio_manager.h"
#include "book/book_texts.h"
#include "book/lock_button.h"
#include "core/language_script.h"
#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/links.h"
#include "engine/ui/text.h"
#include "fx/anim.h"

namespace {

void effect_sound(const char* name)
{
    if (AudioManager* sounds = AudioManager::instance.get())
        sounds->PlaySoundEffect(name, 1);
}

} // namespace

void DialougeBox::set_message(const std::string& msgKey)
{
    const int lang = Zomiq::GetLang();
    std::string text = book_text(msgKey);
    if (lang != 0)
        text = Zomiq::FixFarsi(text, 35);
    if (msgTxt) {
        // Right-to-left text comes wrapped by the shaper; wrapping it again would reorder it.
        const bool pre_wrapped = arabic_script_language(Zomiq::GetLangCode());
        msgTxt->set_horizontal_overflow(pre_wrapped ? engine::HorizontalOverflow::Overflow : engine::HorizontalOverflow::Wrap);
        msgTxt->set_text_utf8(text);
    }
}

void DialougeBox::come_in()
{
    if (auto* slide = get_component<Anim>())
        slide->ComeIn();
    effect_sound("Msg");
}

void DialougeBox::ShowAlert(const std::string& msgKey)
{
    // All three buttons are set for each message, since the box is reused and the last message may
    // have shown the other set.
    set_shown(yesBtn, false);
    set_shown(noBtn, false);
    set_shown(okBtn, true);
    set_message(msgKey);
    come_in();
}

void DialougeBox::SetUpMsg(const std::string& msgKey, const std::string& url, lockButton* target, bool openDirectly)
{
    // The direct way shows no box: it does at once what Yes would do later, so the book must be
    // stored here too.
    if (openDirectly) {
        waitingForReturn = true;
        pendingBook = target;
        (void)engine::open_link(url);
        return;
    }
    set_shown(yesBtn, true);
    set_shown(noBtn, true);
    set_shown(okBtn, false);
    set_message(msgKey);
    engine::log_info(book_text(msgKey));
    actionUrl = url;
    pendingBook = target;
    come_in();
}

void DialougeBox::DoAction()
{
    effect_sound("Click");
    if (auto* slide = get_component<Anim>())
        slide->GoOut();
    (void)engine::open_link(actionUrl);
    waitingForReturn = true;
}

void DialougeBox::HideBox()
{
    effect_sound("Click");
    if (auto* slide = get_component<Anim>())
        slide->GoOut();
    waitingForReturn = false;
}

void DialougeBox::update()
{
    if (!waitingForReturn || !pendingBook)
        return;
    // A long absence shows up as one long frame: 7 s away unlocks the book, while 3 s leaves the
    // wait on for a later, longer absence.
    if (engine::frame_clock().unscaled_delta_time() > 5.0) {
        pendingBook->UnlockThisBook();
        waitingForReturn = false;
    }
}
