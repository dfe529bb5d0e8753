// The login scene's objects: one card per panel, named as LoginUI looks them up.

#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/owner_bound.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shell/account_kit.h"
#include "shell/login_ui.h"
#include "shell/overlay_kit.h"
#include "shell/screen_texts.h"

namespace {

using engine::Object;
using engine::Ref;

// The panels share one size and place, since they replace each other on the screen. The retry
// button is placed from kCardY too, at -90 - 220 = -310, so it moves along with the cards.
constexpr engine::Vec2 kCard{480, 560};
constexpr float kCardY = -90;

// A card with its title; hidden until LoginUI shows it.
Object& panel_card(Object& root, const std::string& name, const std::string& titleKey, Ref<Object>& slot)
{
    Object& card = account_card(name, root, kCardY, kCard);
    key_label(card, "Heading", titleKey, 220, {420, 60}, type_size::heading);
    card.set_active(false);
    // LoginUI shows and hides the card through this reference, so passing the wrong slot would
    // switch the wrong panel.
    slot = &card;
    return card;
}

engine::Button& wide_button(Object& card, const std::string& name, const std::string& key, float y, engine::Color tint,
                            std::function<void()> action)
{
    return key_button(card, name, key, {0.5f, 0.5f}, {0, y}, {340, 84}, tint, std::move(action));
}

// Builder behind the LangBtn template. showLanguages relies on its shape: the label must be child
// 0, and the 180 by 26 size is read back when the buttons are stacked. The text and the click
// handler are added there, one per language.
void build_language_button(Object& root)
{
    root.transform().set_size_delta({180, 26});
    root.add_component<engine::Image>().set_sprite(overlay_picture("button"));
    root.get_component<engine::Image>()->set_color(palette::teal);
    root.add_component<engine::Button>();
    add_label(fill_parent("Label", root), "", type_size::fine).set_color(engine::Color::white());
}

} // namespace

void build_login_scene()
{
    Object& root = account_screen("Login");
    // Comes before the cards, as they fill references in ui and bind their buttons to its methods.
    LoginUI& ui = root.add_component<LoginUI>();

    Object& logo = place("LogoCell", root, {{0.5f, 1}, {0, -175}, {150, 150}});
    logo.add_component<engine::Image>().set_sprite(overlay_picture("icon_frame"));
    place("Logo", logo, {{0.5f, 0.5f}, {0, 0}, {96, 96}}).add_component<engine::Image>().set_sprite(overlay_picture("gem"));
    ui.LogoCell = &logo;

    Object& main = panel_card(root, "MainGroup", "Welcome", ui.MainGroup);
    wide_button(main, "LoginButton", "Login", 90, palette::teal, engine::bound_to(ui, &LoginUI::ShowLogin));
    wide_button(main, "SignUpButton", "SignUp", -10, palette::sun, engine::bound_to(ui, &LoginUI::ShowSignUp));
    // Kept so that LoginUI::start can hide it when an account is compulsory.
    ui.GuestBtn = &wide_button(main, "GuestBtn", "Guest", -110, palette::lavender,
                               engine::bound_to(ui, &LoginUI::Guest)).object();

    Object& login = panel_card(root, "LoginGroup", "Login", ui.LoginGroup);
    // Everything inside the card's dashed frame, the Forgot button too.
    key_field(login, "username", "UserName", 122);
    // Field names are a contract with LoginUI::Login, which finds the inputs by these exact
    // strings; a password field it can't find counts as empty and fails the length rule.
    key_field(login, "password", "Password", 46, FieldKind::Password);
    key_field(login, "introducer", "Introducer", -30);
    engine::submit_form_with(login, wide_button(login, "Submit", "Login", -116, palette::teal,
                                                engine::bound_to(ui, &LoginUI::Login)));
    // Submit is 84 high around -116 and so ends at -158; this button, 56 high around -188, starts
    // at -160, which leaves 2 units between them.
    key_button(login, "Forgot", "ForgotPassword", {0.5f, 0.5f}, {0, -188}, {340, 56}, palette::lavender,
               engine::bound_to(ui, &LoginUI::showResetPassword));

    Object& signUp = panel_card(root, "SignUpGroup", "SignUp", ui.SignUpGroup);
    key_field(signUp, "username", "UserName", 140);
    key_field(signUp, "NickName", "NickName", 60);
    key_field(signUp, "password", "Password", -20, FieldKind::Password);
    key_field(signUp, "RepeatPassword", "RepeatPassword", -100, FieldKind::Password);
    engine::submit_form_with(signUp, wide_button(signUp, "Submit", "SignUp", -200, palette::sun,
                                                 engine::bound_to(ui, &LoginUI::SignUp)));

    Object& reset = panel_card(root, "ResetPasswordGroup", "ResetPassword", ui.ResetPasswordGroup);
    key_label(reset, "Hint", "ResetPasswordHint", 120, {400, 90}, type_size::label);
    // Read a second time by LoginUI::setNewPassword, which needs the user name after this panel is
    // hidden.
    key_field(reset, "username", "UserName", 20);
    engine::submit_form_with(reset, wide_button(reset, "Submit", "SendCode", -100, palette::teal,
                                                engine::bound_to(ui, &LoginUI::resetPassword)));

    Object& newPassword = panel_card(root, "SetNewPasswordGroup", "NewPassword", ui.SetNewPasswordGroup);
    // Named username but takes the code; setNewPassword passes it on as the first argument.
    key_field(newPassword, "username", "Code", 120);
    key_field(newPassword, "pass", "Password", 35, FieldKind::Password);
    key_field(newPassword, "passcnf", "RepeatPassword", -50, FieldKind::Password);
    engine::submit_form_with(newPassword, wide_button(newPassword, "Submit", "ok", -160, palette::teal,
                                                      engine::bound_to(ui, &LoginUI::setNewPassword)));

    Object& verify = panel_card(root, "VerifyGroup", "VerifyCode", ui.VerifyGroup);
    key_label(verify, "Hint", "VerifyHint", 120, {400, 90}, type_size::label);
    key_field(verify, "Code", "Code", 20);
    Object& timer = place("Timer", verify, {{0.5f, 0.5f}, {0, -55}, {200, 50}});
    Timer& countdown = timer.add_component<Timer>();
    // Matches the 9 minutes and 59 seconds the countdown starts from; Timer overwrites it only
    // while codeTimerRunning is set.
    countdown.TimerText = &add_label(timer, "9:59", type_size::body);
    // The clock hides itself at zero, while the code field and the submit button stay.
    countdown.Target = &timer;
    engine::submit_form_with(verify, wide_button(verify, "Submit", "ok", -150, palette::teal,
                                                 engine::bound_to(ui, &LoginUI::Verify)));

    Object& check = account_card("CheckGroup", root, kCardY, {480, 300});
    // LoginUI::infoText finds this child by name, so a renamed object would leave the check card
    // without messages.
    Object& info = place("Info_text", check, {{0.5f, 0.5f}, {0, 0}, {420, 220}});
    add_label(info, "", type_size::body);
    check.set_active(false);
    ui.CheckGroup = &check;

    Object& retry = place("RetryGroup", root, {{0.5f, 0.5f}, {0, kCardY - 220}, {340, 84}});
    key_button(retry, "Retry", "Retry", {0.5f, 0.5f}, {0, 0}, {340, 84}, palette::coral,
               engine::bound_to(ui, &LoginUI::ForceSync));
    retry.set_active(false);
    ui.RetryGroup = &retry;

    Object& update = panel_card(root, "UpdateGroup", "NewUpdate", ui.UpdateGroup);
    // The action is empty because afterSync clears the handlers and adds the one that starts the
    // update.
    ui.UpdateBtn = &wide_button(update, "UpdateBtn", "Update", -20, palette::sun, [] {});

    Object& languages = account_card("LangGroup", root, kCardY, kCard);
    key_label(languages, "Heading", "ChooseLanguage", 220, {420, 60}, type_size::heading);
    // The buttons keep their places in list units; the list is drawn larger for small fingers.
    Object& list = place("LangList", languages, {{0.5f, 1}, {0, -110}, {186, 0}});
    // 186 units wide become 446.4, inside the 480 of the card, and a button 26 high is drawn 62.4
    // high.
    list.transform().set_local_scale({2.4f, 2.4f, 1});
    Object& content = engine::create_object("LangGroupContent", &list);
    // Stretched across the list and pinned to its top edge, the content grows downwards when
    // showLanguages sets its height.
    content.transform().set_anchors({0, 1}, {1, 1});
    content.transform().set_pivot({0.5f, 1});
    languages.set_active(false);
    ui.LangGroup = &languages;
    ui.LangGroupContent = &content;
    // Has to equal the name used in register_login_templates.
    ui.LangBtn = "ZomiqPrefabs/LangBtn";

    Object& progress = place("Progress", root, {{0.5f, 0}, {0, 190}, {64, 64}});
    add_picture_button(progress, "button_round", palette::lavender, "…", type_size::lead);
    // Used as a busy sign only; LoginUI::update shows it while isBusy is set.
    progress.get_component<engine::Button>()->set_interactable(false);
    ui.Progress = &progress;

    Object& status = place("statusText", root, {{0.5f, 0}, {0, 130}, {500, 50}});
    ui.statusText = &add_label(status, "", type_size::line);
    Object& gift = place("getGiftTitle", root, {{0.5f, 0}, {0, 60}, {500, 80}});
    ui.getGiftTitle = &add_label(gift, "", type_size::label);

    Object& back = place("Backbtn", root, {{0, 1}, {16, -40}, {72, 72}});
    add_picture_button(back, "button_round", palette::coral, "‹", type_size::big);
    ui.Backbtn = back.get_component<engine::Button>();
    bind_click(*ui.Backbtn, engine::bound_to(ui, &LoginUI::GoBack));
}

void register_login_templates(engine::Engine& e) { e.register_template("ZomiqPrefabs/LangBtn", build_language_button); }
