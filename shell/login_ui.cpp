/*
 * Runs the login scene as a set of panels, where panelStack remembers the way back and
 * currentPanel the one in front. A submit method hides its panel, checks the input where rules
 * exist, marks the scene as waiting and sends a request; its callback reads the platform's latest
 * response and picks the next panel. Back clears awaitingAnswer, so the handlers that test it then
 * leave the panels alone. start and SetLanguage lead to Auth, and the ways into the app meet in
 * enterApp. The countdown values live in ZomiqCore, shared by LoginUI and Timer.
 */
#include "shell/login_ui.h"

#include <algorithm>

#include "core/from_zomiq.h"
#include "core/language_script.h"
#include "core/request_names.h"
#include "core/safe_var.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/services/numbers.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "shell/screen_texts.h"
#include "text/arabic_shaper.h"

namespace {

constexpr const char* kFirstRunKey = "ZQ_isFirstRun";

bool has_space(const std::u16string& s) { return s.find(u' ') != std::u16string::npos; }

// The log-in hash reads every character outside ASCII as "?", so such a password could be set
// but never used to log in.
bool ascii_only(const std::u16string& s)
{
    return std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x80; });
}

// Gives 0 when the response, its game info or a readable number is missing, so a missing minimum
// blocks no version from 0 up.
int answer_min_version()
{
    const auto latest = Zomiq::LatestResponse();
    if (!latest || !latest->data || !latest->data->game_info)
        return 0;
    return engine::parse_int32(latest->data->game_info->min_version, engine::IntegerText::Exact).value_or(0);
}

} // namespace

// ---- Input rules ----

std::string login_rule_failure(const std::u16string& username, const std::u16string& password)
{
    // The rules run in order and the first failure is returned as a text key; an empty string
    // means passed. "abc 123" has 7 characters, passes the length rule and fails on the space.
    // Lengths count UTF-16 units.
    if (username.size() < 6)
        return "InValidUserName";
    if (has_space(username))
        return "noWhiteSpace";
    if (password.size() < 8)
        return "InValidPassword";
    return "";
}

std::string sign_up_rule_failure(const std::u16string& username, const std::u16string& nickname,
                                 const std::u16string& password, const std::u16string& repeated)
{
    // Stricter than the login rule: a name of 7 characters may log in but can't be newly made.
    if (username.size() < 8)
        return "InValidUserName";
    if (has_space(username))
        return "noWhiteSpace";
    if (nickname.size() < 3)
        return "InValidNickName";
    if (has_space(nickname))
        return "noWhiteSpaceNickName";
    return new_password_rule_failure(password, repeated);
}

std::string new_password_rule_failure(const std::u16string& password, const std::u16string& repeated)
{
    if (password.size() < 8)
        return "InValidPassword";
    if (!ascii_only(password))
        return "InValidPasswordCharacters";
    if (repeated != password)
        return "InValidConfPassword";
    return "";
}

// Joins the gifts into one line, skipping those that are empty or "0". With gift_c0 "100", gift_c1
// "0" and gift_c2 "5" the result is the word for Coin, " 100 , ", the word for Umoney and " 5".
std::string gift_parts(const GameInfoModel& info)
{
    const auto T = [](const char* key) { return Zomiq::GetFromLangFile(key, false); };
    std::string parts;
    if (!info.gift_c0.empty() && info.gift_c0 != "0")
        parts = T("Coin") + " " + info.gift_c0;
    const std::pair<const std::string*, const char*> others[] = {
        {&info.gift_c1, "Gem"}, {&info.gift_c2, "Umoney"}, {&info.gift_c3, "Ticket"}};
    for (const auto& [value, key] : others)
        if (!value->empty() && *value != "0")
            parts += " , " + T(key) + " " + *value;
    return parts;
}

// ---- Panels ----

engine::Object* LoginUI::panel(const std::string& name) const
{
    // Turns the names kept in panelStack and currentPanel into objects. A new panel that should be
    // reachable by Back needs a row here; an unknown name gives null.
    const std::pair<const char*, const engine::Ref<engine::Object>*> panels[] = {
        {"MainGroup", &MainGroup},
        {"LoginGroup", &LoginGroup},
        {"SignUpGroup", &SignUpGroup},
        {"ResetPasswordGroup", &ResetPasswordGroup},
        {"SetNewPasswordGroup", &SetNewPasswordGroup},
        {"VerifyGroup", &VerifyGroup},
        {"CheckGroup", &CheckGroup},
        {"RetryGroup", &RetryGroup},
        {"UpdateGroup", &UpdateGroup},
        {"LangGroup", &LangGroup},
    };
    for (const auto& [n, ref] : panels)
        if (name == n)
            return ref->get();
    return nullptr;
}

engine::Text* LoginUI::infoText() const
{
    engine::Object* info = CheckGroup ? CheckGroup->find_child("Info_text") : nullptr;
    return info ? info->get_component<engine::Text>() : nullptr;
}

void LoginUI::showCheck(const std::string& key)
{
    set_shown(CheckGroup.get(), true);
    show_key(infoText(), key);
}

// The pushed name is what GoBack returns to, so after a failed input rule the player finds the
// same form again.
void LoginUI::submitFrom(const char* panelName, engine::Object* panel)
{
    panelStack.push_back(panelName);
    set_shown(panel, false);
}

// isBusy drives the progress sign, while awaitingAnswer tells the callback whether its answer is
// still wanted; GoBack clears both.
void LoginUI::awaitAnswer()
{
    isBusy = true;
    awaitingAnswer = true;
}

// Shared end of the sign-up and verify requests. onOk runs only when the answer is still awaited
// and is a success; a refusal shows its message on the check card. isBusy falls in either case, or
// the progress sign would stay.
void LoginUI::whenAnswered(engine::Object* panel, const std::function<void()>& onOk)
{
    if (awaitingAnswer) {
        set_shown(panel, false);
        if (answerOk()) {
            onOk();
        } else {
            currentPanel = "CheckGroup";
            showCheck(answerMessage());
        }
    }
    isBusy = false;
}

bool LoginUI::answerOk() { return answered_ok(Zomiq::LatestResponse()); }

// The msg of an ERROR answer is used as a text key. Everything else, a missing response included,
// counts as a failed connection.
std::string LoginUI::answerMessage()
{
    const auto latest = Zomiq::LatestResponse();
    if (latest && latest->result == "ERROR")
        return latest->msg;
    return "ConnectionError";
}

void LoginUI::resetCountdown()
{
    ZomiqCore& core = ZomiqCore::get();
    core.codeTimerRunning = false;
    core.codeTimerSeconds = 59;
    core.codeTimerMinutes = 9;
}

void LoginUI::ShowLogin()
{
    panelStack.push_back("MainGroup");
    currentPanel = "LoginGroup";
    set_shown(MainGroup.get(), false);
    set_shown(LoginGroup.get(), true);
    showLogo = false;
}

void LoginUI::ShowSignUp()
{
    panelStack.push_back("MainGroup");
    currentPanel = "SignUpGroup";
    set_shown(MainGroup.get(), false);
    set_shown(SignUpGroup.get(), true);
    showLogo = false;
    resetCountdown();
}

void LoginUI::showResetPassword()
{
    panelStack.push_back("LoginGroup");
    currentPanel = "ResetPasswordGroup";
    set_shown(LoginGroup.get(), false);
    set_shown(ResetPasswordGroup.get(), true);
}

// Serves the Back button, the Escape key and the failed login. Example: a login stopped by the
// input rules has the stack MainGroup, LoginGroup; Back closes the check card, shows LoginGroup
// again and leaves MainGroup on the stack.
void LoginUI::GoBack()
{
    // Back on the main panel, the language panel or the account check has nowhere to go.
    if (panelStack.empty())
        return;
    showLogo = true;
    show_text(statusText.get(), "");
    set_shown(CheckGroup.get(), false);
    static const char* const closable[] = {"LoginGroup",         "SignUpGroup",        "VerifyGroup",
                                           "UpdateGroup",        "ResetPasswordGroup", "SetNewPasswordGroup"};
    // Hiding comes before showing: after a failed input rule currentPanel and the previous panel
    // can be the same, and the other order would hide the form just brought back.
    for (const char* name : closable)
        if (currentPanel == name)
            set_shown(panel(name), false);
    // A copy, because pop_back destroys the string that back() refers to.
    const std::string previous = panelStack.back();
    panelStack.pop_back();
    set_shown(panel(previous), true);
    if (previous == "LoginGroup" || previous == "SignUpGroup" || previous == "ResetPasswordGroup")
        showLogo = false;
    currentPanel = previous;
    awaitingAnswer = false;
    isBusy = false;
}

void LoginUI::showLanguages()
{
    isBusy = false;
    showLogo = false;
    currentPanel = "LangGroup";
    set_shown(LangGroup.get(), true);
    if (!LangGroupContent)
        return;
    const auto& languages = Zomiq::GetLanguages();
    for (std::size_t i = 0; i < languages.size(); ++i) {
        engine::Object* button = engine::instantiate(LangBtn, LangGroupContent.get());
        if (!button)
            continue;
        button->transform().set_local_position({0, 0, 0});
        button->transform().set_local_rotation(LangGroupContent->transform().local_rotation());
        // index is captured by value, since i changes with the loop and is gone when the click
        // comes.
        if (auto* b = button->get_component<engine::Button>())
            b->on_click.add(*this, [this, index = static_cast<int>(i)] { SetLanguage(index); });
        const Language_model& language = languages[i];
        if (engine::Object* first = button->child(0))
            if (auto* label = first->get_component<engine::Text>())
                label->set_text_utf8(arabic_script_language(language.language.lang_code)
                                         ? ArabicShaper::ShapeText(std::string_view(language.language.lang))
                                         : language.language.lang);
        engine::RectTransform& t = button->transform();
        const engine::Vec2 size = t.rect().size();
        t.set_inset_and_size_from_parent_edge(engine::Edge::Left, 3, size.x);
        // Tops are 30 apart: 5, 35, 65 for three languages. With buttons 26 high the last ends at
        // 91, within the 120 set as content height below.
        t.set_inset_and_size_from_parent_edge(engine::Edge::Top, 5 + 30.0f * static_cast<float>(i), size.y);
    }
    LangGroupContent->transform().set_size_delta({0, 40.0f * static_cast<float>(languages.size())});
}

void LoginUI::hideLanguages()
{
    set_shown(LangGroup.get(), false);
    isBusy = true;
    showLogo = true;
}

void LoginUI::SetLanguage(int index)
{
    Zomiq::SetLang(index);
    hideLanguages();
    Auth();
}

// ---- Life cycle ----

void LoginUI::start()
{
    if (!Zomiq::getIsInit())
        Zomiq::init();
    Zomiq::HideUserWallet();
    if (Zomiq::getIsForceLogin())
        set_shown(GuestBtn.get(), false);
    // -1 stands for no language chosen yet. With more than one to choose from the scene waits
    // here, and SetLanguage continues with Auth; otherwise index 0 is taken without asking.
    if (Zomiq::GetLang() == -1) {
        if (Zomiq::GetLanguages().size() > 1) {
            showLanguages();
            return;
        }
        Zomiq::SetLang(0);
    }
    Auth();
}

void LoginUI::Auth()
{
    gameInfo = Zomiq::GetGameInfo(engine::bound_to(*this, [this] { buildGiftText(); }));
    if (gameInfo)
        buildGiftText();
    showCheck("Checking");
    if (Zomiq::IsLoggedIn()) {
        show_key(infoText(), "Welcome");
        enterApp();
        return;
    }
    set_shown(CheckGroup.get(), false);
    set_shown(MainGroup.get(), true);
    isBusy = false;
}

void LoginUI::update()
{
    if (engine::input().get_key_down(engine::Key::Escape))
        GoBack();
    // The other methods only change isBusy, showLogo and the stack; here these become visible, so
    // no method has to switch the three objects itself.
    set_shown(Progress.get(), isBusy);
    set_shown(LogoCell.get(), showLogo);
    if (Backbtn) {
        set_shown(&Backbtn->object(), !panelStack.empty());
        Backbtn->set_interactable(!panelStack.empty());
    }
    const engine::Vec2 screen = engine::Engine::current().screen_size();
    // Portrait and square screens draw the forms at 0.9; the check and language cards aren't in
    // the list and keep their size.
    const float s = screen.x > screen.y ? 1.0f : 0.9f;
    for (const auto* ref : {&MainGroup, &LoginGroup, &SignUpGroup, &ResetPasswordGroup, &SetNewPasswordGroup,
                            &VerifyGroup, &RetryGroup, &UpdateGroup})
        if (*ref)
            (*ref)->transform().set_local_scale({s, s, s});
    if (getGiftTitle) {
        // The shaper wraps at 30 characters; a Latin line is left to the label's own wrapping.
        const std::string shown = Zomiq::FixFarsi(giftText, 30);
        // Compared in shaped form, so the label is written only when its text really changes and
        // not each frame.
        if (getGiftTitle->text_utf8() != shown)
            show_text(getGiftTitle.get(), shown);
    }
}

// ---- Submitting ----

void LoginUI::sendSync(void (LoginUI::*handler)())
{
    // A sync already under way would swallow this one and its callback, and the scene would
    // stay busy; this request must be sent and answered.
    ZomiqCore::get().isSyncing = false;
    Zomiq::Sync(engine::bound_to(*this, [this, handler](bool) { (this->*handler)(); }), true, false);
}

void LoginUI::Login()
{
    submitFrom("LoginGroup", LoginGroup.get());
    const engine::InputField* user = find_field(LoginGroup.get(), "username");
    const engine::InputField* pass = find_field(LoginGroup.get(), "password");
    // A missing field counts as empty and fails its length rule, so user and pass can't be null
    // once the rules have passed.
    const std::string failed = login_rule_failure(user ? user->text() : u"", pass ? pass->text() : u"");
    if (!failed.empty()) {
        showCheck(failed);
        isBusy = false;
        return;
    }
    ZomiqCore& core = ZomiqCore::get();
    core.pendingUsername = user->text_utf8();
    core.pendingPassword = ZomiqCore::HashPassword(pass->text_utf8());
    core.introducerCode = field_text(LoginGroup.get(), "introducer");
    // Cleared before the request, or a failure from an earlier try would be read as this one's.
    core.loginConnectionFailed = false;
    awaitAnswer();
    core.loginAttempted = true;
    sendSync(&LoginUI::onLoginSynced);
}

void LoginUI::onLoginSynced()
{
    if (!awaitingAnswer) {
        isBusy = false;
        return;
    }
    currentPanel = "CheckGroup";
    set_shown(LoginGroup.get(), false);
    ZomiqCore& core = ZomiqCore::get();
    const bool reached = !core.loginConnectionFailed;
    if (reached && answerOk()) {
        set_shown(CheckGroup.get(), true);
        show_key(statusText.get(), "successLogin");
        if (Zomiq::getVersion() >= answer_min_version()) {
            show_key(infoText(), "Updating");
            afterSync();
            return;
        }
    }
    if (reached && !answerOk())
        Zomiq::HideUserWallet();
    // currentPanel is set to LoginGroup so that GoBack takes the normal way: it drops the entry
    // pushed by submitFrom, leaves MainGroup on the stack and clears awaitingAnswer.
    currentPanel = "LoginGroup";
    GoBack();
    set_shown(LoginGroup.get(), true);
    isBusy = false;
    SafeVar::SetString(RequestNames::UserUsername, "");
    SafeVar::SetString(RequestNames::UserPassword, "");
    // Pending credentials count as logged in: left behind, they would greet the next visit as
    // a stored account.
    core.pendingUsername.clear();
    core.pendingPassword.clear();
    core.loginAttempted = false;
}

void LoginUI::afterSync()
{
    isBusy = false;
    if (answerOk() && Zomiq::getVersion() < answer_min_version()) {
        set_shown(CheckGroup.get(), false);
        set_shown(UpdateGroup.get(), true);
        currentPanel = "UpdateGroup";
        show_key(statusText.get(), "NewUpdate");
        if (UpdateBtn) {
            // afterSync can run again after a retry; without clearing, each pass through here
            // would add another handler.
            UpdateBtn->on_click.remove_all();
            UpdateBtn->on_click.add([] { Zomiq::UpdateVersion(); });
        }
        return;
    }
    if (answerOk()) {
        // After a login the stack holds MainGroup and LoginGroup; the upper entry goes because its
        // form is done.
        if (panelStack.size() >= 2)
            panelStack.pop_back();
        enterApp();
        return;
    }
    show_key(infoText(), answerMessage());
    set_shown(RetryGroup.get(), true);
}

// The retry path: it hides its own button, shows the check card again and ends in afterSync, so it
// can be repeated until an answer succeeds.
void LoginUI::ForceSync()
{
    set_shown(CheckGroup.get(), true);
    set_shown(RetryGroup.get(), false);
    isBusy = true;
    show_key(infoText(), "Updating");
    sendSync(&LoginUI::afterSync);
}

void LoginUI::SignUp()
{
    submitFrom("SignUpGroup", SignUpGroup.get());
    engine::Object* group = SignUpGroup.get();
    const auto text = [group](const char* name) {
        const engine::InputField* f = find_field(group, name);
        return f ? f->text() : std::u16string();
    };
    const std::string failed =
        sign_up_rule_failure(text("username"), text("NickName"), text("password"), text("RepeatPassword"));
    if (!failed.empty()) {
        showCheck(failed);
        isBusy = false;
        showLogo = true;
        return;
    }
    // Kept in a member because the verify panel has no user name field and Activate needs the
    // name.
    signUpUserName = field_text(group, "username");
    awaitAnswer();
    showLogo = true;
    Zomiq::SignUp(signUpUserName, field_text(group, "NickName"), field_text(group, "password"),
                  engine::bound_to(*this, [this] { onSignedUp(); }));
}

void LoginUI::onSignedUp()
{
    showLogo = true;
    whenAnswered(SignUpGroup.get(), [this] {
        set_shown(VerifyGroup.get(), true);
        ZomiqCore& core = ZomiqCore::get();
        core.codeTimerRunning = true;
        core.codeTimerSeconds = 59;
        core.codeTimerMinutes = 9;
        currentPanel = "VerifyGroup";
        show_key(statusText.get(), "successSignUp");
    });
}

void LoginUI::Verify()
{
    submitFrom("VerifyGroup", VerifyGroup.get());
    awaitAnswer();
    Zomiq::Activate(signUpUserName, field_text(VerifyGroup.get(), "Code"),
                    engine::bound_to(*this, [this] { onVerified(); }));
}

void LoginUI::onVerified()
{
    whenAnswered(VerifyGroup.get(), [this] {
        resetCountdown();
        set_shown(LoginGroup.get(), true);
        showLogo = false;
        // Replaces MainGroup, SignUpGroup, VerifyGroup with the one entry, so Back from the login
        // form doesn't reopen a finished sign-up.
        panelStack = {"MainGroup"};
        currentPanel = "LoginGroup";
        show_key(statusText.get(), "successVerify");
    });
}

void LoginUI::resetPassword()
{
    submitFrom("ResetPasswordGroup", ResetPasswordGroup.get());
    awaitAnswer();
    Zomiq::resetPassword(field_text(ResetPasswordGroup.get(), "username"),
                         engine::bound_to(*this, [this] { onResetRequested(); }));
}

void LoginUI::onResetRequested()
{
    if (awaitingAnswer) {
        if (answerOk()) {
            set_shown(SetNewPasswordGroup.get(), true);
            currentPanel = "SetNewPasswordGroup";
            show_key(statusText.get(), "successResetPassword");
            show_text(infoText(), "");
        } else {
            currentPanel = "CheckGroup";
            set_shown(CheckGroup.get(), true);
            // The stack is MainGroup, LoginGroup, ResetPasswordGroup at this point; without the
            // last entry, Back leads to the login form. On success it stays, and Back returns to
            // the reset form.
            if (!panelStack.empty())
                panelStack.pop_back();
            show_key(infoText(), answerMessage());
        }
    }
    isBusy = false;
}

void LoginUI::setNewPassword()
{
    engine::Object* group = SetNewPasswordGroup.get();
    const engine::InputField* pass = find_field(group, "pass");
    const engine::InputField* again = find_field(group, "passcnf");
    set_shown(group, false);
    // A missing pass fails the length rule and a missing again can't equal 8 or more characters,
    // so both pointers are set further down.
    const std::string failed = new_password_rule_failure(pass ? pass->text() : u"", again ? again->text() : u"");
    if (!failed.empty()) {
        showCheck(failed);
        isBusy = false;
        currentPanel = "CheckGroup";
        return;
    }
    awaitAnswer();
    // The first argument is the code, typed in this panel's username field; the user name comes
    // from the hidden reset panel, which still holds it.
    Zomiq::setNewPassword(field_text(group, "username"), field_text(ResetPasswordGroup.get(), "username"),
                          pass->text_utf8(), again->text_utf8(), engine::bound_to(*this, [this] { onNewPasswordSet(); }));
}

void LoginUI::onNewPasswordSet()
{
    if (awaitingAnswer) {
        currentPanel = "CheckGroup";
        set_shown(CheckGroup.get(), true);
        if (answerOk()) {
            panelStack = {"MainGroup"};
            show_key(statusText.get(), "success");
        } else {
            show_key(infoText(), answerMessage());
        }
    }
    isBusy = false;
}

void LoginUI::Guest() { enterApp(); }

// ---- Leaving ----

void LoginUI::enterApp()
{
    ZomiqCore& core = ZomiqCore::get();
    core.pendingUsername.clear();
    core.pendingPassword.clear();
    core.isWalletShown = FromZomiq::get().ShowUserWallet;
    Zomiq::ShowUserWallet();
    start_routine(exitRoutine());
}

engine::Routine LoginUI::exitRoutine()
{
    // Writing the value back with default 1 creates the key on the first visit. That visit reads 1
    // and calls IsFirstRun; the 0 stored below makes later visits skip it.
    Zomiq::SetInt(kFirstRunKey, Zomiq::GetInt(kFirstRunKey, 1));
    if (Zomiq::GetInt(kFirstRunKey, 0) == 1)
        FromZomiq::get().IsFirstRun();
    Zomiq::SetInt(kFirstRunKey, 0);
    co_await engine::EndOfFrame{};
    // A stored account leaves while the doors still open on this scene, and a load asked for
    // during a transition is dropped: wait for the doors.
    const engine::WaitWhile doors{[] { return ZomiqCore::get().isSceneSwitching; }};
    co_await doors;
    Zomiq::LoadScene(Zomiq::getLoginNextScene());
}

void LoginUI::buildGiftText()
{
    // The first callback without info spends the one retry and asks again; if the next call finds
    // none either, the gift line stays empty.
    if (!gameInfo && giftRetryLeft) {
        giftRetryLeft = false;
        gameInfo = Zomiq::GetGameInfo(engine::bound_to(*this, [this] { buildGiftText(); }));
        return;
    }
    if (!gameInfo)
        return;
    const std::string parts = gift_parts(*gameInfo);
    if (parts.empty() || !getGiftTitle)
        return;
    giftText = Zomiq::GetFromLangFile("getGiftText", false) + " " + parts;
}

// ---- Countdown ----

void Timer::update()
{
    ZomiqCore& core = ZomiqCore::get();
    if (!core.codeTimerRunning)
        return;
    core.codeTimerSeconds -= static_cast<float>(engine::frame_clock().delta_time());
    if (TimerText)
        TimerText->set_text_utf8(std::to_string(core.codeTimerMinutes) + ":" +
                                 std::to_string(static_cast<int>(core.codeTimerSeconds)));
    // At 8 minutes and -0.01 seconds the clock goes to 7 minutes and 59.99 seconds; adding 60
    // instead of setting it keeps the overshoot. At 0 minutes it stops and hides Target.
    if (core.codeTimerSeconds <= 0) {
        if (core.codeTimerMinutes <= 0) {
            core.codeTimerRunning = false;
            set_shown(Target.get(), false);
        } else {
            core.codeTimerMinutes -= 1;
            core.codeTimerSeconds += 60;
        }
    }
}
