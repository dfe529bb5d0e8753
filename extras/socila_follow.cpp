#include "extras/socila_follow.h"

#include <array>
#include <stdexcept>

#include "book/all_lang_sounds.h"
#include "book/book_scenes.h"
#include "core/core_services.h"
#include "core/from_zomiq.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "extras/link_buttons.h"
#include "fx/click_scale.h"
#include "fx/punch_effect.h"
#include "book/screen_kit.h"

namespace {

constexpr float kAdInterval = 300;
constexpr const char* kAboutScene = "About";
// One greeting per language of the menu, named by the language's code.
constexpr std::array<const char*, 4> kGreetingCodes = {"en", "fa", "tr", "ar"};

} // namespace

void SocilaFollow::awake()
{
    if (!audio)
        return;
    // The stored index names a language in the platform's order of codes, the menu's order too.
    const int index = Zomiq::GetLang();
    if (index >= 0 && static_cast<std::size_t>(index) < kGreetingCodes.size())
        PlayGreeting(kLanguageCodes[static_cast<std::size_t>(index)]);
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

namespace {

// About's link buttons, after its screen buttons: the app's photo page and its chat channel.
void add_about_links(engine::Object& root)
{
    engine::Object* grid = root.name() == kAboutScene ? root.find_child("Platform") : nullptr;
    const auto& urls = FromZomiq::get().social_Urls;
    if (!grid || urls.size() < 2)
        return;
    const char* pictures[] = {"link_photos", "link_chat"};
    for (std::size_t i = 0; i < 2; ++i) {
        engine::Button& b = picture_button(pictures[i], *grid, {0.5f, 0.5f}, about_grid_cell(kAboutScreenButtons + i),
                                           kAboutButton, {});
        b.object().add_component<ClickScale>().set_enabled(false);
        auto& link = b.object().add_component<SocialClick>();
        b.on_click.bind([&link, url = urls[i]] { link.OpenUrl(url); });
    }
}

} // namespace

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
        add_about_links(root);
    });
}
