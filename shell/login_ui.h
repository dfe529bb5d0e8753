#pragma once
// LoginUI: the login scene's one controller. It offers the language choice on the first run,
// recognises a stored account, leads through the log-in, sign-up, activation and password-reset
// panels with a back stack and the input rules, talks to the server through the facade, and
// leaves for the game's next scene. Timer shows the activation countdown the scene starts.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/data_models.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
class Engine;
class Object;
class Text;
} // namespace engine

class LoginUI : public engine::Component {
public:
    // Panels, each shown or hidden as a whole; a panel's field name is its name on the stack.
    engine::Ref<engine::Object> MainGroup, LoginGroup, SignUpGroup, ResetPasswordGroup, SetNewPasswordGroup,
        VerifyGroup, CheckGroup, RetryGroup, UpdateGroup, LangGroup;
    engine::Ref<engine::Object> LangGroupContent;
    // The registered template of one language button; its first child carries the label.
    std::string LangBtn;
    engine::Ref<engine::Object> GuestBtn;
    engine::Ref<engine::Button> UpdateBtn;
    engine::Ref<engine::Object> LogoCell;
    engine::Ref<engine::Object> Progress;
    engine::Ref<engine::Text> statusText;
    engine::Ref<engine::Text> getGiftTitle;
    engine::Ref<engine::Button> Backbtn;

    std::vector<std::string> panelStack;
    std::string currentPanel;
    bool isBusy = true;
    bool showLogo = true;
    bool awaitingAnswer = false;
    std::string signUpUserName;
    std::optional<GameInfoModel> gameInfo;
    bool giftRetryLeft = true;
    std::string giftText;

    void ShowLogin();
    void ShowSignUp();
    void showResetPassword();
    void GoBack();
    void showLanguages();
    void hideLanguages();
    void SetLanguage(int index);
    void Auth();

    void Login();
    void SignUp();
    void setNewPassword();
    void resetPassword();
    void Verify();
    void Guest();
    void ForceSync();

    // The panel object of a name on the stack; null for any other name.
    engine::Object* panel(const std::string& name) const;
    // The text of CheckGroup's "Info_text".
    engine::Text* infoText() const;

protected:
    void start() override;
    void update() override;

private:
    void onLoginSynced();
    void afterSync();
    void onSignedUp();
    void onVerified();
    void onResetRequested();
    void onNewPasswordSet();
    void buildGiftText();
    void enterApp();
    engine::Routine exitRoutine();

    // Shows CheckGroup with a language key's text.
    void showCheck(const std::string& key);
    // A submitted panel goes on the back stack and hides while its request runs.
    void submitFrom(const char* panelName, engine::Object* panel);
    // Set before the platform is called: a request that cannot be sent answers inside the call.
    void awaitAnswer();
    // The answer to a submitted panel: `onOk` for a good one, the server's refusal on the check
    // panel otherwise; the screen is no longer busy either way.
    void whenAnswered(engine::Object* panel, const std::function<void()>& onOk);
    // The key the latest answer's outcome shows: its msg on a refusal, "ConnectionError" else.
    static std::string answerMessage();
    static bool answerOk();
    static void resetCountdown();
    void sendSync(void (LoginUI::*handler)());
};

// The activation countdown's label; it advances the platform's countdown while it runs.
class Timer : public engine::Component {
public:
    engine::Ref<engine::Text> TimerText;
    engine::Ref<engine::Object> Target;

protected:
    void update() override;
};

// The input rules of the login scene, each returning the message key of the first rule that
// fails, or an empty text when the form may be sent. Lengths count UTF-16 units.
std::string login_rule_failure(const std::u16string& username, const std::u16string& password);
std::string sign_up_rule_failure(const std::u16string& username, const std::u16string& nickname,
                                 const std::u16string& password, const std::u16string& repeated);
std::string new_password_rule_failure(const std::u16string& password, const std::u16string& repeated);
// The welcome-gift parts of a game record, as the gift line shows them; empty for no gift.
std::string gift_parts(const GameInfoModel& info);

// Builds the scene "ZomiqLogin"; its language button template is registered beside it.
void build_login_scene();
void register_login_templates(engine::Engine& e);
