#include "extras/socila_follow.h"

#include <array>
#include <stdexcept>

#include "book/all_lang_sounds.h"
#include "book/book_scenes.h"
#include "core/core_services.h"
#include "core/zomiq.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "fx/punch_effect.h"

namespace {

constexpr float kAdInterval = 300;
constexpr const char* kAboutScene = "About";
// Language index i greets with the clips named kGreetingCodes[i]; Arabic comes before Turkish.
constexpr std::array<const char*, 4> kGreetingCodes = {"en", "fa", "ar", "tr"};

} // namespace

void SocilaFollow::awake()
{
    if (!audio)
        return;
    const int index = Zomiq::GetLang();
    if (index >= 0 && static_cast<std::size_t>(index) < kGreetingCodes.size())
        PlayGreeting(kGreetingCodes[static_cast<std::size_t>(index)]);
}

void SocilaFollow::PlayGreeting(const std::string& code)
{
    auto* sounds = get_component<AllLangSounds>();
    if (!audio || !sounds)
        return;
    const std::vector<ClipAsset>* clips = nullptr;
    try {
        clips = &sounds->ReturnLangSounds(code);
    } catch (const std::logic_error&) {
        return; // a greeting is a nicety: a missing one stays silent
    }
    if (clips->empty() || !clips->front().is_set())
        return;
    audio->set_clip(clips->front().load());
    if (audio->clip())
        audio->play();
}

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

void attach_menu_greeting()
{
    set_menu_scene_extra([](engine::Object& root) {
        auto& sounds = root.add_component<AllLangSounds>();
        for (const char* code : kGreetingCodes)
            sounds.allSounds.push_back(
                {code, {ClipAsset{CoreServices::get().content_dir / "sounds" / "greetings" / (std::string(code) + ".ogg"), nullptr}}});
        // The source first, so it is awake when the greeting plays.
        auto& source = root.add_component<engine::AudioSource>();
        root.add_component<SocilaFollow>().audio = &source;
    });
}
