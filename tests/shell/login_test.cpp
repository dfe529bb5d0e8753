/*
 * Drives the log-in screen through its panels against a fake server and checks the requests sent,
 * the values stored and the scene reached. The first two tests call the rule functions directly,
 * with no scene open. The scene tests open ZomiqLogin, type into a panel's fields by child name
 * and call the same LoginUI methods the buttons stand for. Sending a form does not wait for its
 * answer, so a test calls settle() or arrived() before it looks at the outcome. State outlives a
 * panel in the core, in SafeVar and in the preferences store.
 */
#include <string>

#include "engine/core/input.h"
#include "engine/core/utf.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "shell/account_fixture.h"
#include "core/secret_prefs.h"
#include "shell/login_ui.h"

namespace {

using test_support::FixtureUser;

// One row of form input with both verdicts, so that the looser log-in rules and the stricter
// sign-up rules are compared on the same text.
struct RuleCase {
    const char* what;
    std::u16string username, nickname, password, repeated;
    const char* login;   // the log-in rules' verdict, "" when they pass
    const char* signUp;  // the sign-up rules' verdict
};

TEST(LoginRules, EachFormStopsAtItsFirstFailingRule)
{
    // Each failing row spoils one field and keeps the others good, so the verdict can be traced to
    // that field. The name limits differ: six units pass for log-in, while sign-up still refuses
    // seven and takes eight. Log-in also lets through passwords with non-ASCII characters that
    // sign-up refuses. Only a space counts as white space in a name; a tab does not.
    const RuleCase cases[] = {
        {"six-unit name", u"abcdef", u"Mina", u"12345678", u"12345678", "", "InValidUserName"},
        {"seven-unit name", u"abcdefg", u"Mina", u"12345678", u"12345678", "", "InValidUserName"},
        {"five-unit name", u"abcde", u"Mina", u"12345678", u"12345678", "InValidUserName", "InValidUserName"},
        {"space in name", u"abcd efgh", u"Mina", u"12345678", u"12345678", "noWhiteSpace", "noWhiteSpace"},
        {"tab in name passes", u"abcd\tefgh", u"Mina", u"12345678", u"12345678", "", ""},
        {"short nickname", u"abcdefgh", u"Mi", u"12345678", u"12345678", "", "InValidNickName"},
        {"space in nickname", u"abcdefgh", u"Mi na", u"12345678", u"12345678", "", "noWhiteSpaceNickName"},
        {"seven-unit password", u"abcdefgh", u"Mina", u"1234567", u"1234567", "InValidPassword", "InValidPassword"},
        {"repeat differs in case", u"abcdefgh", u"Mina", u"Password", u"password", "", "InValidConfPassword"},
        {"non-ASCII password", u"abcdefgh", u"Mina", u"gül-gül-7", u"gül-gül-7", "", "InValidPasswordCharacters"},
        {"Persian password", u"abcdefgh", u"Mina", u"رمزعبوری۱۲", u"رمزعبوری۱۲", "", "InValidPasswordCharacters"},
        {"all good", u"abcdefgh", u"Mina", u"sunflower7", u"sunflower7", "", ""},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(login_rule_failure(c.username, c.password), c.login);
        EXPECT_EQ(sign_up_rule_failure(c.username, c.nickname, c.password, c.repeated), c.signUp);
    }
}

TEST(LoginRules, ANewPasswordNeedsLengthPlainCharactersAndTheSameRepeat)
{
    // Password, repeat and expected verdict. The second row differs in its last digit only, and
    // the third has a matching repeat of enough length, so the letter ü alone decides it.
    const std::tuple<std::u16string, std::u16string, const char*> cases[] = {
        {u"1234567", u"1234567", "InValidPassword"},
        {u"12345678", u"12345679", "InValidConfPassword"},
        {u"sonne-über", u"sonne-über", "InValidPasswordCharacters"},
        {u"12345678", u"12345678", ""},
    };
    for (const auto& [pass, again, verdict] : cases)
        EXPECT_EQ(new_password_rule_failure(pass, again), verdict);
}

class LoginSceneTest : public AccountTest {
protected:
    // Fetches the screen on each call, so a test that opens the scene again does not go on using
    // the earlier one.
    LoginUI& ui() { return screen<LoginUI>(); }
    // A null object counts as not shown, so a panel that was never made fails an EXPECT_TRUE
    // instead of crashing.
    bool shown(engine::Object* o) { return o && o->active_self(); }
    std::string info() { return ui().infoText()->text_utf8(); }

    // Returns right after Login() is called, with the request possibly still under way. The caller
    // waits with settle() or arrived(), or acts in between, as the Escape test does.
    void log_in_as(const std::string& username, const std::string& password)
    {
        ui().ShowLogin();
        type_into(ui().LoginGroup.get(), "username", username);
        type_into(ui().LoginGroup.get(), "password", password);
        ui().Login();
    }
    // Fills the sign-up form with a good new account and sends it.
    void sign_up_newreader()
    {
        // The values pass the sign-up rules: nine units of name, four of nickname and ten plain
        // characters of password. A refusal after this call therefore comes from the server and
        // not from the form.
        ui().ShowSignUp();
        engine::Object* form = ui().SignUpGroup.get();
        type_into(form, "username", "newreader");
        type_into(form, "NickName", "Reza");
        type_into(form, "password", "sunflower7");
        type_into(form, "RepeatPassword", "sunflower7");
        ui().SignUp();
    }
};

TEST_F(LoginSceneTest, TheFixtureUserLogsInAndLeavesForTheNextScene)
{
    open("ZomiqLogin");
    ASSERT_TRUE(shown(ui().MainGroup.get()));
    log_in_as(std::string(FixtureUser::username), std::string(FixtureUser::password));
    // Checked before any waiting, while the answer is still outstanding.
    EXPECT_TRUE(ui().isBusy);
    ASSERT_TRUE(arrived("start"));

    const auto* sync = last_request_to("/auth/Sync");
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(sync->field("username"), FixtureUser::username);
    // The password leaves the device as its hash and is stored as the same hash, so a change to
    // HashPassword has to suit both the request and the stored account.
    EXPECT_EQ(sync->field("password"), ZomiqCore::HashPassword(FixtureUser::password));
    EXPECT_EQ(SafeVar::GetString(RequestNames::UserUsername, ""), FixtureUser::username);
    EXPECT_EQ(GetSecretPref(RequestNames::UserPassword), ZomiqCore::HashPassword(FixtureUser::password));
    EXPECT_TRUE(core().pendingUsername.empty());
    EXPECT_TRUE(Zomiq::IsLoggedIn());
}

TEST_F(LoginSceneTest, ARefusedOrUnsentLogInReturnsToTheLogInPanelWithNothingStored)
{
    // Both refusals arrive with status 200 and a valid tag; the refusal is in the envelope, so the
    // status alone cannot tell success from failure. The third case gives no answer at all, and
    // all three must end in the same state.
    const std::pair<const char*, test_support::FakeReply> cases[] = {
        {"wrong password", {200, test_support::tagged_sync_answer(test_support::error_envelope("100"),
                                                                  BuiltInKeys::get().SecretKey)}},
        {"not active", {200, test_support::tagged_sync_answer(test_support::error_envelope("108"),
                                                              BuiltInKeys::get().SecretKey)}},
        {"no answer", test_support::closed_abruptly()},
    };
    for (const auto& [what, reply] : cases) {
        SCOPED_TRACE(what);
        open("ZomiqLogin");
        server.once("/auth/Sync", reply);
        log_in_as("someone", "whatever1");
        ASSERT_TRUE(settle());
        EXPECT_EQ(ui().currentPanel, "LoginGroup");
        EXPECT_TRUE(shown(ui().LoginGroup.get()));
        EXPECT_FALSE(ui().isBusy);
        // With only MainGroup left below the log-in panel, a retry does not pile up further
        // entries and Back leads to the main panel.
        EXPECT_EQ(ui().panelStack, std::vector<std::string>{"MainGroup"});
        // The fallback is "x", so an empty result cannot be the fallback: the stored value itself
        // has to be empty.
        EXPECT_EQ(SafeVar::GetString(RequestNames::UserUsername, "x"), "");
        EXPECT_EQ(SafeVar::GetString(RequestNames::UserPassword, "x"), "");
        EXPECT_FALSE(Zomiq::IsLoggedIn());
        EXPECT_EQ(eng().active_scene_name(), "ZomiqLogin");
    }
}

TEST_F(LoginSceneTest, AnAppOlderThanTheServerAcceptsStaysOnTheLogInPanel)
{
    open("ZomiqLogin");
    // Starts from the fixture user's good answer and raises only min_version, to one above the
    // app's own. Everything else would let the log-in succeed, so the version alone holds it back.
    nlohmann::ordered_json data = nlohmann::ordered_json::parse(test_support::fixture_sync_envelope())["data"];
    data["game_info"]["min_version"] = std::to_string(core().Version + 1);
    server.on("/auth/Sync", {200, test_support::tagged_sync_answer(test_support::ok_envelope(data),
                                                                   BuiltInKeys::get().SecretKey)});
    log_in_as(std::string(FixtureUser::username), std::string(FixtureUser::password));
    ASSERT_TRUE(settle());
    EXPECT_EQ(ui().currentPanel, "LoginGroup");
    EXPECT_EQ(SafeVar::GetString(RequestNames::UserUsername, ""), "");
    EXPECT_EQ(eng().active_scene_name(), "ZomiqLogin");
}

TEST_F(LoginSceneTest, AFailingRuleShowsItsMessageAndSendsNothing)
{
    open("ZomiqLogin");
    // Taken after the scene has opened, so requests made earlier do not count against the form.
    const std::size_t before = server.request_count();
    // Four units of name are below the log-in minimum, while the password is good. The rule fails
    // before a request is made, which is why no settle() is needed here.
    log_in_as("mina", "sunflower7");
    EXPECT_TRUE(shown(ui().CheckGroup.get()));
    EXPECT_EQ(info(), Zomiq::translate("InValidUserName"));
    EXPECT_FALSE(ui().isBusy);
    EXPECT_EQ(server.request_count(), before);
    // Back brings the log-in panel again.
    ui().GoBack();
    EXPECT_TRUE(shown(ui().LoginGroup.get()));
    EXPECT_FALSE(shown(ui().CheckGroup.get()));
}

TEST_F(LoginSceneTest, EscapeDuringALogInIgnoresTheLateAnswer)
{
    open("ZomiqLogin");
    // The late answer is a complete, valid log-in. If the screen still acted on it after Escape,
    // the user would be logged in and carried to the next scene.
    server.once("/auth/Sync", test_support::delayed(test_support::tagged_sync_answer(
                                                       test_support::fixture_sync_envelope(), BuiltInKeys::get().SecretKey),
                                                   std::chrono::milliseconds(150)));
    log_in_as(std::string(FixtureUser::username), std::string(FixtureUser::password));
    eng().input().press_key(engine::Key::Escape);
    // One frame lets the screen handle the key, well before the delayed answer is due.
    frames(1);
    EXPECT_EQ(ui().currentPanel, "LoginGroup");
    EXPECT_TRUE(shown(ui().LoginGroup.get()));
    // Waits until the late answer has come in, so the checks below show that it was ignored and
    // not merely that it had not arrived.
    ASSERT_TRUE(settle());
    EXPECT_EQ(eng().active_scene_name(), "ZomiqLogin");
    EXPECT_EQ(ui().currentPanel, "LoginGroup");
    EXPECT_FALSE(ui().isBusy);
}

TEST_F(LoginSceneTest, AStoredAccountIsWelcomedAndLeavesWithoutALogIn)
{
    save_fixture_account();
    // Clears the record before the scene opens, so the counts below cover only what the welcome
    // itself sends.
    server.clear_requests();
    open("ZomiqLogin");
    ASSERT_TRUE(arrived("start"));
    EXPECT_EQ(requests_to("/auth/Sync"), 0u);
    EXPECT_GE(requests_to("/general/getGameInfo"), 1u);
}

TEST_F(LoginSceneTest, TheFirstRunHookRunsOnTheFirstGuestExitOnly)
{
    int hooks = 0;
    // The hook holds a reference to the local counter, so it must not be called once the test body
    // has ended.
    FromZomiq::get().IsFirstRun = [&] { ++hooks; };
    // The second visit repeats the same guest exit, and the count staying at 1 shows that the
    // first run is remembered across scene loads.
    for (int visit = 0; visit < 2; ++visit) {
        open("ZomiqLogin");
        ui().Guest();
        ASSERT_TRUE(arrived("start"));
    }
    EXPECT_EQ(hooks, 1);
    EXPECT_FALSE(Zomiq::IsLoggedIn());
}

TEST_F(LoginSceneTest, ASignUpLeadsToTheCodeUnderACountdownAndTheCodeToTheLogInPanel)
{
    open("ZomiqLogin");
    sign_up_newreader();
    ASSERT_TRUE(settle());
    EXPECT_EQ(last_request_to("/auth/create_user")->field("username"), "newreader");
    EXPECT_EQ(ui().currentPanel, "VerifyGroup");
    EXPECT_TRUE(shown(ui().VerifyGroup.get()));
    // The countdown lives in the core and not in the panel. It has to run from the accepted
    // sign-up until the code is accepted.
    EXPECT_TRUE(core().codeTimerRunning);
    EXPECT_EQ(core().codeTimerMinutes, 9);

    type_into(ui().VerifyGroup.get(), "Code", "4821");
    ui().Verify();
    ASSERT_TRUE(settle());
    const auto* activate = last_request_to("/auth/activate");
    EXPECT_EQ(activate->field("username"), "newreader");
    EXPECT_EQ(activate->field("code"), "4821");
    EXPECT_EQ(ui().currentPanel, "LoginGroup");
    // The sign-up and code panels are gone from the stack, so Back from the log-in panel cannot
    // return to a finished sign-up.
    EXPECT_EQ(ui().panelStack, std::vector<std::string>{"MainGroup"});
    EXPECT_FALSE(core().codeTimerRunning);
}

TEST_F(LoginSceneTest, ARefusedSignUpShowsTheServersMessage)
{
    open("ZomiqLogin");
    server.once("/auth/create_user", {200, test_support::error_envelope("UserExists")});
    sign_up_newreader();
    ASSERT_TRUE(settle());
    EXPECT_EQ(ui().currentPanel, "CheckGroup");
    // Compared with the server's own text, whereas a failed rule is compared with a translated
    // key. No countdown may start, as no code was sent for.
    EXPECT_EQ(info(), "UserExists");
    EXPECT_FALSE(core().codeTimerRunning);
}

TEST_F(LoginSceneTest, APasswordResetSendsTheCodeAndTheNewPassword)
{
    open("ZomiqLogin");
    ui().ShowLogin();
    ui().showResetPassword();
    type_into(ui().ResetPasswordGroup.get(), "username", "minareader");
    ui().resetPassword();
    ASSERT_TRUE(settle());
    EXPECT_EQ(ui().currentPanel, "SetNewPasswordGroup");
    engine::Object* form = ui().SetNewPasswordGroup.get();
    // The field named "username" on this panel takes the code. The real user name was typed on the
    // panel before, and the screen has to carry it over into the final request.
    type_into(form, "username", "7731");
    type_into(form, "pass", "moonlight9");
    type_into(form, "passcnf", "moonlight9");
    ui().setNewPassword();
    ASSERT_TRUE(settle());
    const auto* sent = last_request_to("/auth/reset_password_api");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->field("code"), "7731");
    EXPECT_EQ(sent->field("username"), "minareader");
    EXPECT_EQ(ui().statusText->text_utf8(), Zomiq::translate("success"));
    // One step back from a finished reset reaches the main panel, not the form with the used code.
    ui().GoBack();
    EXPECT_TRUE(shown(ui().MainGroup.get()));
}

TEST_F(LoginSceneTest, TheLanguagePanelComesFirstWhenNoneWasChosen)
{
    // Has to come before open(), since the screen picks its first panel from the stored language
    // choice while it opens.
    store.delete_all();
    open("ZomiqLogin");
    EXPECT_EQ(ui().currentPanel, "LangGroup");
    EXPECT_FALSE(shown(ui().CheckGroup.get()));
    engine::Object* list = ui().LangGroupContent.get();
    ASSERT_EQ(list->child_count(), Zomiq::GetLanguages().size());
    // The content grows by 40 units a language, so two languages would give a height of 80.
    EXPECT_FLOAT_EQ(list->transform().size_delta().y, 40.0f * static_cast<float>(list->child_count()));
    // Rows stand in the order of GetLanguages(), so the first button must choose index 0.
    list->child(0)->get_component<engine::Button>()->on_click.invoke("test");
    EXPECT_EQ(Zomiq::GetLang(), 0);
    EXPECT_TRUE(shown(ui().MainGroup.get()));
}

TEST_F(LoginSceneTest, TheGiftLineNamesEachGiftThatIsNotZero)
{
    const auto T = [](const char* key) { return Zomiq::GetFromLangFile(key, false); };
    // The same model is filled step by step: gift_c1 keeps its 5 for the second check, and gift_c2
    // is never set and so never appears. Amounts are strings, and both "0" and an empty one count
    // as no gift.
    GameInfoModel info;
    info.gift_c0 = "0";
    info.gift_c1 = "5";
    EXPECT_EQ(gift_parts(info), " , " + T("Gem") + " 5");
    info.gift_c0 = "20";
    info.gift_c3 = "1";
    EXPECT_EQ(gift_parts(info), T("Coin") + " 20 , " + T("Gem") + " 5 , " + T("Ticket") + " 1");
    EXPECT_EQ(gift_parts(GameInfoModel{}), "");
}

// Holds a starting time, a frame length and the label expected after each frame; the length of the
// list decides how many frames run.
struct CountdownCase {
    const char* what;
    int minutes;
    float seconds;
    double dt;
    std::vector<std::string> shown;
    bool endsRunning;
};

TEST_F(LoginSceneTest, TheCountdownStepsOnTheVirtualClock)
{
    // Labels drop the fraction and do not pad the seconds. From 9:59, a sixtieth of a second
    // leaves 58.98, shown as 58. From 1:00.4, half a second goes below zero, yet the label still
    // reads 1:0; the minute is borrowed on the next frame, giving 0:59. From 0.9, the first frame
    // leaves 0.4 and the second uses it up, which stops the timer.
    const CountdownCase cases[] = {
        {"from 9:59", 9, 59, 1.0 / 60.0, {"9:58", "9:58"}, true},
        {"over a minute", 1, 0.4f, 0.5, {"1:0", "0:59"}, true},
        {"the end", 0, 0.9f, 0.5, {"0:0", "0:0"}, false},
    };
    open("ZomiqLogin");
    Timer* timer = ui().VerifyGroup->find_child("Timer")->get_component<Timer>();
    // The timer sits under this panel, which no sign-up has opened here, so it is shown by hand.
    ui().VerifyGroup->set_active(true);
    for (const CountdownCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A countdown that ends switches its own object off, so each case turns it on again and
        // sets all three core values afresh.
        timer->object().set_active(true);
        core().codeTimerRunning = true;
        core().codeTimerMinutes = c.minutes;
        core().codeTimerSeconds = c.seconds;
        for (const std::string& label : c.shown) {
            frames(1, c.dt);
            EXPECT_EQ(timer->TimerText->text_utf8(), label);
        }
        EXPECT_EQ(core().codeTimerRunning, c.endsRunning);
        EXPECT_EQ(timer->object().active_self(), c.endsRunning);
    }
}

} // namespace
