/*
 * Starts the platform in awake, before start uses it to hide the wallet, and leaves the rest to
 * the PlayLogo routine, which runs the animation, the language choice and the scene change in that
 * order.
 */
#include "book/splash_scene_manager.h"

#include "core/zomiq.h"
#include "core/core_services.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/prefs.h"
#include "engine/ui/image.h"

void SplashSceneManager::awake() { Zomiq::init(); }

void SplashSceneManager::start()
{
    Zomiq::HideUserWallet();
    start_routine(PlayLogo());
}

engine::Routine SplashSceneManager::PlayLogo()
{
    co_await engine::EndOfFrame{};
    if (scaleSpeed <= 0) {
        engine::log_warning("splash scale speed " + std::to_string(scaleSpeed) + " would never end; using the default");
        scaleSpeed = kDefaultScaleSpeed;
    }
    engine::Color held = logo ? logo->color() : engine::Color::white();
    // Checked again each frame: without a logo the animation is skipped or cut short, and the next
    // scene is still requested.
    while (logo && logo->transform().local_scale().x < 1.2f) {
        const float dt = static_cast<float>(engine::frame_clock().delta_time());
        engine::RectTransform& t = logo->transform();
        const float grow = scaleSpeed * dt;
        t.set_local_scale(t.local_scale() + engine::Vec3{grow, grow, grow});
        held.a -= dt * fadeSpeed;
        logo->set_color(held);
        co_await engine::NextFrame{};
    }
    // Language 0 is set on every start until "FirstTime" holds something other than 0, and also
    // when there is no preference store.
    if (!has_active_prefs() || active_prefs().get_int("FirstTime", 0) == 0)
        Zomiq::SetLang(0);
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    Zomiq::LoadScene("start");
}
