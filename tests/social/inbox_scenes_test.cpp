/*
 * Checks the inbox and the compose screen against a scripted server: list rows with their read
 * marks, the opened message, the way into a reply, and the sending of a message. The inbox tests
 * go through open_inbox, which logs in, opens the scene and waits for the list, so a list answer
 * must be scripted before it is called. The reply test follows the hand-over between the screens:
 * the inbox leaves the recipient and the return scene in shared state, and compose picks them up
 * after the scene change.
 */
#include "social/inbox_scenes.h"

#include "engine/ui/input_field.h"
#include "social_fixture.h"

namespace {

using nlohmann::ordered_json;
using test_support::closed_abruptly;
using test_support::error_envelope;
using test_support::ok_envelope;

// Serves both as a row of the list and as the full message. The sender's id is fixed at 7 whatever
// the nick, so picture checks expect just "7".
ordered_json message(const std::string& id, const std::string& from, const std::string& readed)
{
    return ordered_json{{"user_id", "7"}, {"NickName", from}, {"message_id", id}, {"text", "Shall we read?"},
                        {"abstracted", "Shall we"}, {"readed", readed}, {"created_at", "2026-12-28"}};
}

class InboxScreenTest : public SocialScreenTest {
protected:
    MessagesListUI& inbox() { return screen<MessagesListUI>(); }
    SendMessageUI& compose() { return screen<SendMessageUI>(); }
    // Yields the alert's text only while the alert is showing. Hidden, or with a null object or
    // text, it gives "", so a text left over in a hidden alert does not count and "" can stand for
    // "no alert" in the cases.
    std::string alert(engine::Object* a, engine::Text* t)
    {
        return a && a->active_self() && t ? engine::to_utf8(t->text()) : std::string();
    }
    // ASSERT_TRUE returns from this helper alone and needs it to be void: a list that never
    // finishes is reported here, but the calling test goes on.
    void open_inbox()
    {
        log_in();
        open("ZomiqMessages");
        ASSERT_TRUE(run_until([&] { return !inbox().loading(); }));
        frames(2);
    }
};

TEST_F(InboxScreenTest, TheInboxIsFilledEmptyOrFailedWithItsReadMarks)
{
    struct Case {
        const char* name;
        Answer reply;
        std::vector<std::string> marks; // one per row: a language key or ""
        std::string alert;
    };
    // Only "0" earns the New mark. "1" and an empty value both leave the mark blank.
    const std::vector<Case> cases = {
        {"read state", ok_envelope({{"My_messages", ordered_json::array({message("1", "Sara", "0"), message("2", "Omid", "1"),
                                                                           message("3", "<i>Mina</i>", "")})}}),
         {"New", "", ""}, ""},
        {"empty", ok_envelope({{"My_messages", ordered_json::array()}}), {}, ""},
        {"refused", error_envelope("300"), {}, "ConnectionFailed"},
        {"lost", closed_abruptly(), {}, "ConnectionFailed"},
    };
    // English, and Arabic, whose "New" comes shaped from the translation and must not be shaped again.
    for (int language : {0, 3})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in language " + std::to_string(language));
        ZomiqCore::DeleteAllPrefs();
        // The language is set after the wipe, so the wipe cannot undo it.
        Zomiq::SetLang(language);
        server.on("/users/myMessages", c.reply.reply);
        open_inbox();
        EXPECT_FALSE(inbox().LoadingPanel->active_self());
        auto shown = rows(*inbox().MessagesContent);
        ASSERT_EQ(shown.size(), c.marks.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // The expected mark is translated in the language now set, so one check serves both
            // passes of the outer loop.
            EXPECT_EQ(text_of(shown[i]->child(4)), c.marks[i].empty() ? "" : Zomiq::translate(c.marks[i]));
            EXPECT_FLOAT_EQ(shown[i]->transform().anchored_position().y, -60.0f * static_cast<float>(i));
        }
        // The one case with rows has three, so index 2 exists; its nick must keep its tags as
        // plain text.
        if (!shown.empty()) {
            EXPECT_EQ(text_of(shown[2]->child(1)), "<i>Mina</i>");
        }
        EXPECT_FLOAT_EQ(inbox().MessagesContent->transform().size_delta().y, 60.0f * static_cast<float>(shown.size()));
        EXPECT_EQ(alert(inbox().Alert.get(), inbox().AlertText.get()), c.alert.empty() ? "" : Zomiq::translate(c.alert));
        inbox().HideAlert();
    }
}

TEST_F(InboxScreenTest, WithoutLogInTheInboxAsksNothingAndShowsTheLogInDialog)
{
    // open is used directly, because open_inbox would log in first.
    open("ZomiqMessages");
    EXPECT_FALSE(inbox().loading());
    EXPECT_FALSE(inbox().LoadingPanel->active_self());
    EXPECT_EQ(server.request_count(), 0u);
    EXPECT_EQ(dialog_text(), Zomiq::translate("LoginRequired", 20));
}

TEST_F(InboxScreenTest, OpeningAMessageShowsItInFullOrTheError)
{
    struct Case {
        const char* name;
        Answer reply;
        bool shown;
    };
    // Both failures give the same "Error" alert here, while a failed list says ConnectionFailed.
    const std::vector<Case> cases = {
        {"shown", ok_envelope({{"full_message", message("31", "Sara", "1")}}), true},
        {"refused", error_envelope("300"), false},
        {"lost", closed_abruptly(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the full message is scripted; the single row to tap comes from the fixture's own
        // list.
        server.on("/users/myFullMessage", c.reply.reply);
        open_inbox();
        auto shown = rows(*inbox().MessagesContent);
        ASSERT_EQ(shown.size(), 1u);
        shown[0]->get_component<engine::Button>()->click();
        EXPECT_TRUE(inbox().loading());
        ASSERT_TRUE(run_until([&] { return !inbox().loading(); }));
        frames(1);
        EXPECT_FALSE(inbox().LoadingPanel->active_self());
        EXPECT_EQ(inbox().MessageInfoGroup->active_self(), c.shown);
        EXPECT_EQ(alert(inbox().Alert.get(), inbox().AlertText.get()), c.shown ? "" : Zomiq::translate("Error"));
        if (c.shown) {
            // The panel shows the "text" field and not the shortened "abstracted" one, which would
            // read "Shall we".
            EXPECT_EQ(engine::to_utf8(inbox().SenderMsg->text()), "Shall we read?");
            // The sender's picture comes through the picture cache.
            EXPECT_TRUE(run_until([&] { return pictures_asked() == std::vector<std::string>{"7"}; }));
            // With a message open, getBack closes just the message and stays in the inbox scene.
            inbox().getBack();
            EXPECT_FALSE(inbox().MessageInfoGroup->active_self());
            EXPECT_EQ(eng().active_scene_name(), "ZomiqMessages");
        }
    }
}

TEST_F(InboxScreenTest, TheReplyOpenedManyTimesOpensComposeOnceForTheSender)
{
    open_inbox();
    engine::Object* row = rows(*inbox().MessagesContent)[0];
    std::size_t listeners = 0;
    for (int n = 0; n < 3; ++n) {
        row->get_component<engine::Button>()->click();
        ASSERT_TRUE(run_until([&] { return !inbox().loading(); }));
        // The first opening sets the measure. Later openings must not add to it, or one tap on
        // SendBtn would run the reply once for every time a message had been opened.
        if (n == 0)
            listeners = inbox().SendBtn->on_click.size();
        EXPECT_EQ(inbox().SendBtn->on_click.size(), listeners);
        // The third opening is left on screen, so that SendBtn is pressed with a message showing.
        if (n < 2)
            inbox().HideMessageInfo();
    }
    inbox().SendBtn->click();
    // Checked right after the click, before more frames run; it also guards the dereferences that
    // follow.
    ASSERT_TRUE(core().messageRecipient);
    EXPECT_EQ(core().messageRecipient->id, "7");
    EXPECT_EQ(core().messageRecipient->NickName, "Sara");
    EXPECT_EQ(Zomiq::getSendMessagePreviouseScene(), "ZomiqMessages");
    ASSERT_TRUE(run_until([&] { return eng().active_scene_name() == "ZomiqSendMessage"; }));
    // The new scene's name can be active while the switch is still going on, so both are awaited
    // before compose is used.
    ASSERT_TRUE(run_until([&] { return !core().isSceneSwitching; }));
    EXPECT_EQ(engine::to_utf8(compose().Nickname->text()), "Sara");
    // The sender's picture is downloaded once in the run, however often it is shown.
    EXPECT_TRUE(run_until([&] { return !pictures_asked().empty(); }));
    // Extra frames give a second download the chance to appear before the list is compared.
    frames(10);
    EXPECT_EQ(pictures_asked(), std::vector<std::string>(1, "7"));
    // Back leads to the scene stored as the previous one, which was checked above to be the inbox.
    compose().getBack();
    EXPECT_TRUE(run_until([&] { return eng().active_scene_name() == "ZomiqMessages"; }));
}

TEST_F(InboxScreenTest, AMessageIsSentRefusedLostOrTooShort)
{
    struct Case {
        const char* name;
        std::u16string text;
        Answer answer;
        std::string alert;
        bool sent;
    };
    // "sent" means that a request goes out, not that it succeeds: "refused" and "lost" have it set
    // too. The four Persian letters are four UTF-16 units and are enough; "Hey" has three and is
    // stopped before any request.
    const std::vector<Case> cases = {
        {"sent", u"Hi Sara!", ok_envelope(), "MessageSent", true},
        {"four Persian letters", u"\u0633\u0644\u0627\u0645", ok_envelope(), "MessageSent", true},
        {"refused", u"Hello", error_envelope("300"), "MessageNotSent", true},
        {"lost", u"Hello", closed_abruptly(), "MessageNotSent", true},
        {"three letters", u"Hey", ok_envelope(), "ShortMessage", false},
    };
    log_in();
    FriendModel sara;
    sara.id = "7";
    sara.NickName = "Sara";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("/users/sendMessage", c.answer.reply);
        // The recipient is set anew for each case and before the scene opens.
        core().messageRecipient = sara;
        open("ZomiqSendMessage");
        // Cleared after opening, so the count below covers only what SendMessage sends.
        server.clear_requests();
        compose().Message->set_text(c.text);
        compose().SendMessage();
        // Read straight after the call: a text that is too short must not enter the sending state
        // at all.
        EXPECT_EQ(compose().sending(), c.sent);
        if (c.sent) {
            ASSERT_TRUE(run_until([&] { return !compose().sending(); }));
        }
        frames(1);
        EXPECT_FALSE(compose().LoadingPanel->active_self());
        EXPECT_EQ(alert(compose().Alert.get(), compose().AlertText.get()), Zomiq::translate(c.alert));
        // The typed text stays in the field whatever the outcome, even after a success.
        EXPECT_EQ(compose().Message->text(), c.text);
        EXPECT_EQ(calls().size(), c.sent ? 1u : 0u);
        if (c.sent) {
            const auto form = test_support::decode_form(calls()[0].body);
            // The field holds UTF-16 and the form UTF-8, so the text is converted before it is
            // looked for among the form's values.
            const std::string typed = engine::to_utf8(c.text);
            EXPECT_NE(std::find_if(form.begin(), form.end(), [&](const auto& f) { return f.second == typed; }), form.end());
        }
    }
}

} // namespace
