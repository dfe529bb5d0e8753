/*
 * Builds the profile scene, fills it from the platform's account data and handles its buttons.
 * build_profile_scene wires the labels and the loading overlay into the LogOutSceneUi references,
 * which start then fills and LogOut switches. Leaving an account is a chain of one sync, its
 * callback and a scene load, so the account is dropped only after the sync is accepted. GoToLogin
 * stands apart: it decides once, at start, whether its Target or its own button is seen.
 */
#include "shell/log_out_scene_ui.h"

#include "core/server_paths.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/object.h"
#include "engine/services/links.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shell/account_kit.h"
#include "shell/overlay_kit.h"
#include "shell/screen_texts.h"

namespace {

std::string cached_nickname()
{
    const auto info = Zomiq::MyInfo();
    return info ? info->user_data.nickname : std::string();
}

// A balance after one space; appended rather than concatenated, which g++ 12 at -O3 misreads.
std::string spaced(int amount)
{
    std::string out(1, ' ');
    out.append(std::to_string(amount));
    return out;
}

} // namespace

void LogOutSceneUi::start()
{
    Zomiq::HideUserWallet();
    if (coins)
        coins->set_text_utf8(spaced(Zomiq::GetCoin()));
    if (gems)
        gems->set_text_utf8(spaced(Zomiq::GetGem()));
    // Only the label gets the FixFarsi form; OpenUrl puts the untouched nickname into the address.
    show_text(name.get(), Zomiq::FixFarsi(cached_nickname()));
    for (const auto& logo : zomiq)
        if (logo)
            logo->set_active(Zomiq::ShowLogo());
    // Without an account the same button leads to the login scene, so its caption has to say so.
    if (!Zomiq::IsLoggedIn())
        show_key(LogOutText.get(), "Login");
}

void LogOutSceneUi::LogOut()
{
    if (!Zomiq::IsLoggedIn()) {
        Zomiq::LoadScene("ZomiqLogin");
        return;
    }
    if (Loading)
        Loading->set_active(true);
    // What is still unsent must reach the server before the store is emptied, even while
    // another sync is under way.
    ZomiqCore::get().isSyncing = false;
    Zomiq::Sync(engine::bound_to(*this,
                                 [this](bool accepted) {
                                     if (Loading)
                                         Loading->set_active(false);
                                     // The account goes only once the sync was accepted. On a
                                     // refusal the player stays logged in, gets the logoutFailed
                                     // dialog and can press the button again.
                                     if (accepted) {
                                         Zomiq::LogOut();
                                         Zomiq::LoadScene("ZomiqLogin");
                                         return;
                                     }
                                     Zomiq::ShowMessageDialog(Zomiq::translate("logoutFailed"),
                                                              Zomiq::translate("ok"));
                                 }),
                false, false);
}

void LogOutSceneUi::GoBack() { Zomiq::LoadScene(Zomiq::getProfilePreviouseScene()); }

void LogOutSceneUi::OpenUrl()
{
    const std::string site = playerSite.empty() ? ZomiqCore::get().URL : playerSite;
    (void)engine::open_link(site + "/player" + EncodedPath({cached_nickname()}));
}

void GoToLogin::start()
{
    // Logged in, the feature is shown and this object switches itself off, so no click handler is
    // needed. Otherwise the feature is hidden and the button leads to the login scene.
    if (Zomiq::IsLoggedIn()) {
        if (Target)
            Target->set_active(true);
        object().set_active(false);
        return;
    }
    if (Target)
        Target->set_active(false);
    if (auto* button = get_component<engine::Button>())
        button->on_click.add(*this, [] { Zomiq::LoadScene("ZomiqLogin"); });
}

void build_profile_scene()
{
    engine::Object& root = account_screen("Profile");
    LogOutSceneUi& ui = root.add_component<LogOutSceneUi>();

    engine::Object& logo = place("ZomiqLogo", root, {{0.5f, 1}, {0, -175}, {150, 150}});
    logo.add_component<engine::Image>().set_sprite(overlay_picture("icon_frame"));
    place("Logo", logo, {{0.5f, 0.5f}, {0, 0}, {96, 96}}).add_component<engine::Image>().set_sprite(overlay_picture("gem"));
    ui.zomiq.emplace_back(&logo);

    engine::Object& card = account_card("Card", root, -100, {480, 520});
    engine::Object& nick = place("Name", card, {{0.5f, 0.5f}, {0, 190}, {420, 70}});
    ui.name = &add_label(nick, "", type_size::title);

    // One row per currency. label points at the reference inside ui, so the loop below both builds
    // the pill and hands its text to the component whose start writes the balance.
    struct Amount {
        const char* name;
        const char* picture;
        float x;
        engine::Ref<engine::Text>* label;
    };
    // With centres at -110 and 110 and a width of 190, the pills span -205 to -15 and 15 to 205, a
    // gap of 30.
    for (const Amount& a : {Amount{"Coins", "coin", -110, &ui.coins}, Amount{"Gems", "gem", 110, &ui.gems}}) {
        engine::Object& pill = place(a.name, card, {{0.5f, 0.5f}, {a.x, 90}, {190, 76}});
        pill.add_component<engine::Image>().set_sprite(overlay_picture("wallet_item"));
        place("Icon", pill, {{0, 0.5f}, {8, 0}, {56, 56}}).add_component<engine::Image>().set_sprite(overlay_picture(a.picture));
        *a.label = &add_label(place("Amount", pill, {{1, 0.5f}, {-14, 0}, {110, 50}}), "0", type_size::lead,
                              engine::TextAnchor::MiddleRight);
    }

    // The handlers hold a reference they can test, so a click that comes after the component is
    // gone does nothing.
    const engine::Ref<LogOutSceneUi> self(&ui);
    key_button(card, "PlayerPage", "PlayerPage", {0.5f, 0.5f}, {0, -20}, {360, 84}, palette::teal, [self] {
        if (self)
            self->OpenUrl();
    });
    engine::Button& logOut = key_button(card, "LogOut", "LogOut", {0.5f, 0.5f}, {0, -130}, {360, 84}, palette::coral,
                                        [self] {
                                            if (self)
                                                self->LogOut();
                                        });
    // start may rewrite this caption, so it is fetched here by the child name key_button gives it;
    // the two names must stay equal.
    ui.LogOutText = logOut.object().find_child("Label")->get_component<engine::Text>();

    engine::Object& back = place("Back", root, {{0, 1}, {16, -40}, {72, 72}});
    add_picture_button(back, "button_round", palette::coral, "‹", type_size::big);
    bind_click(*back.get_component<engine::Button>(), [self] {
        if (self)
            self->GoBack();
    });

    engine::Object& loading = fill_parent("Loading", root);
    loading.add_component<engine::Image>().set_color(palette::shade);
    add_label(place("Dots", loading, {{0.5f, 0.5f}, {0, 0}, {200, 100}}), "…",
              type_size::dots).set_color(engine::Color::white());
    loading.set_active(false);
    ui.Loading = &loading;
}
