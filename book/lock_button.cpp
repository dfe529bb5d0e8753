/*
 * Gates a book icon behind a flag stored under the icon object's own name: start reads it and
 * UnlockThisBook writes it. A tap on a locked icon either slides in the star pane or starts a web
 * request in a routine, whose result goes through OnNetChecked to the menu's alert or dialogue.
 * Once the book is open the component disables itself.
 */
#include "book/lock_button.h"

#include "book/give_star_pane.h"
#include "book/main_menu_ui.h"
#include "core/zomiq.h"
#include "book/shine_effect.h"
#include "core/core_services.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/http.h"
#include "engine/services/prefs.h"
#include "engine/services/service_modules.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "fx/anim.h"

namespace {

void set_busy(bool on)
{
    if (MainMenuUI* menu = MainMenuUI::instance.get())
        if (menu->loading)
            menu->loading->set_active(on);
}

} // namespace

engine::Ref<engine::Object> lockButton::picture() const { return object().find_child("Image"); }

void lockButton::start()
{
    engine::Image* image = picture() ? picture()->get_component<engine::Image>() : nullptr;
    // The picture's own colour is kept here, so that locking and unlocking change only its alpha.
    if (image)
        iconColor = image->color();
    const int stored = has_active_prefs() ? active_prefs().get_int(object().name(), 0) : 0;
    if (stored == 1) {
        iconColor.a = 1;
        if (image)
            image->set_color(iconColor);
        if (auto* button = get_component<engine::Button>())
            button->set_interactable(true);
        if (auto* shine = picture() ? picture()->get_component<ShineEffect>() : nullptr)
            shine->set_enabled(true);
        // isUnlocked stays false on this path; being disabled is what makes on_pointer_click
        // ignore later taps.
        set_enabled(false);
        if (lockIcon)
            lockIcon->set_active(false);
        return;
    }
    iconColor.a = 0.6f;
    if (image)
        image->set_color(iconColor);
}

void lockButton::on_pointer_click(const engine::PointerEvent&)
{
    if (isUnlocked || !is_active_and_enabled())
        return;
    if (starPanel) {
        if (auto* slide = starPanel->get_component<Anim>())
            slide->ComeIn();
    } else {
        CheckNet();
    }
    engine::log_debug("Click");
}

void lockButton::OnPointerClick()
{
    if (!isUnlocked)
        CheckNet();
}

void lockButton::CheckNet()
{
    // A new check replaces one still waiting, so two answers cannot both open a message.
    stop_all_routines();
    set_busy(true);
    start_routine(CheckInternet());
}

engine::Routine lockButton::CheckInternet()
{
    auto request = engine::Engine::current().module<engine::HttpModule>().client().get(checkUrl);
    // Unscaled time keeps the limit in real seconds whatever the time scale is: with a limit of 8,
    // a check begun at 20 s gives up at 28 s.
    const double deadline = engine::frame_clock().unscaled_time() + checkTimeLimit;
    // The wait condition borrows this pointer; the request itself stays alive in the routine's
    // frame until the check ends.
    engine::HttpRequest* pending = request.get();
    co_await engine::WaitUntil([pending, deadline] {
        return pending->is_done() || engine::frame_clock().unscaled_time() >= deadline;
    });
    const bool online = request->is_done() && !request->failed();
    if (!request->is_done()) {
        engine::log_warning("internet check timed out");
        request->cancel();
    }
    OnNetChecked(online);
    set_busy(false);
}

void lockButton::OnNetChecked(bool online)
{
    MainMenuUI* menu = MainMenuUI::instance.get();
    if (!menu)
        return;
    // A lock with `open` set goes on to the dialogue even without a connection.
    if (!online && !open) {
        menu->ShowAlert("menu-msg-1");
        return;
    }
    menu->ShowDialouge(msg, this, url, static_cast<bool>(starPanel));
}

void lockButton::UnlockThisBook()
{
    if (auto* button = get_component<engine::Button>())
        button->set_interactable(true);
    if (lockIcon)
        lockIcon->set_active(false);
    iconColor.a = 1;
    if (auto* image = picture() ? picture()->get_component<engine::Image>() : nullptr)
        image->set_color(iconColor);
    if (has_active_prefs())
        active_prefs().set_int(object().name(), 1);
    isUnlocked = true;
    Zomiq::countEvent("BookUnlocked " + bookName, 1);
    set_enabled(false);
}
