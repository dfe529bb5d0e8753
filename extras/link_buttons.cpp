/*
 * Opens links from buttons, either after the pop has had time to play or at once, and still opens
 * the link when the ClickScale or Animator is missing.
 */
#include "extras/link_buttons.h"

#include "core/zomiq.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/services/links.h"
#include "engine/tween/animator.h"
#include "fx/click_scale.h"

void SocialClick::OpenUrl(const std::string& url)
{
    // An enabled spring keeps running: a second press does not restart it.
    if (auto* scale = get_component<ClickScale>())
        scale->set_enabled(true);
    else
        engine::log_warning("a link button has no ClickScale to pop: " + object().name());
    start_routine(OpenUrlLaterRoutine(url));
}

// The url is taken by value because the routine outlives the caller's string; a reference could
// dangle after the wait.
engine::Routine SocialClick::OpenUrlLaterRoutine(std::string url)
{
    co_await engine::WaitSeconds{kOpenDelay};
    (void)engine::open_link(url);
}

void OpenWebPage::start() { buttonAnimator = get_component<engine::Animator>(); }

void OpenWebPage::OpenUrl(const std::string& url)
{
    if (engine::Animator* animator = buttonAnimator.get())
        animator->set_trigger("Scale");
    (void)engine::open_link(url);
}

void OpenWebPage::BacToMain() { Zomiq::LoadScene("main menu"); }
