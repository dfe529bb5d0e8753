#include "extras/socila_follow.h"

#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "fx/punch_effect.h"

namespace {

constexpr float kAdInterval = 300;
constexpr const char* kAboutScene = "About";

} // namespace

void SocilaFollow::start()
{
    engine::Engine& e = engine::Engine::current();
    if (e.active_scene_name() == kAboutScene)
        return;
    const float now = static_cast<float>(e.clock().time());
    if (now > LastShownAd + kAdInterval) {
        LastShownAd = now;
        Zomiq::showAd();
    }
}

void SocilaFollow::OpenAbout() { Zomiq::LoadScene(kAboutScene); }

void SocilaFollow::BackToStart(const std::string& sceneName)
{
    if (backBtn)
        if (auto* punch = backBtn->get_component<PunchEffect>())
            punch->ClickEffect(1, 0.4f, 5);
    Zomiq::LoadScene(sceneName);
}
