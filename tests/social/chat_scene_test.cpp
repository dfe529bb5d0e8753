/*
 * Runs the chat screen against a test server: loading a conversation, drawing it as bubbles,
 * refreshing, sending and going back. A typical test logs in, sets the server's answer, opens the
 * scene through open_chat and waits for Loading to go away before it reads bubbles, dialogs and
 * recorded requests. The server lists messages newest first and the column shows the oldest at the
 * top, so expected bubbles read in the reverse order of the answers.
 */
#include "social/chat_scene.h"
#include "social/messages_kit.h"

#include "engine/ui/input_field.h"
#include "social_fixture.h"

namespace {

using nlohmann::ordered_json;
using test_support::closed_abruptly;
using test_support::error_envelope;
using test_support::ok_envelope;

// In these tests "41" is the user and "7" the partner. The receiver is derived as the other side:
// a message from "41" goes to "7", and one from anyone else goes to "41".
ordered_json entry(const std::string& from, const std::string& text)
{
    return ordered_json{{"sender_id", from}, {"receiver_id", from == "41" ? "7" : "41"}, {"message", text}};
}

// Newest first, as the server lists a conversation.
std::string conversation(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    ordered_json list = ordered_json::array();
    for (const auto& [from, text] : entries)
        list.push_back(entry(from, text));
    return ok_envelope({{"senders", list}});
}

class ChatScreenTest : public SocialScreenTest {
protected:
    ZomiqChatUI& chat() { return screen<ZomiqChatUI>(); }
    // Each bubble as "user:" or "partner:" followed by its text, top to bottom.
    std::vector<std::string> bubbles()
    {
        // The author is told from the start of the bubble's name. Anything not starting with
        // "UserLayout" is reported as the partner's.
        std::vector<std::string> out;
        for (engine::Object* b : rows(*chat().container))
            out.push_back(std::string(b->name().rfind("UserLayout", 0) == 0 ? "user:" : "partner:")
                          + engine::to_utf8(b->get_component<messageLayoutHolder>()->text->text()));
        return out;
    }
    void open_chat(const std::string& partnerId = "7", const std::string& nick = "Sara")
    {
        // The partner goes on the core before the scene opens, because the screen asks for that
        // partner's conversation as it loads.
        core().chatPartnerId = partnerId;
        core().chatPartnerName = nick;
        open("ZomiqChat");
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(run_until([&] { return !chat().Loading->active_self(); }));
        frames(2);
    }
};

TEST_F(ChatScreenTest, TheConversationShowsOldestAtTheTopWithEachAuthorsBubbleAndPicture)
{
    struct Case {
        const char* name;
        bool ownIdKnown;
        std::vector<std::string> bubbles;
    };
    // Without a stored own id no message can be recognised as the user's, so m1 moves to the
    // partner's side. Tags and entities appear as the plain characters that were sent, and each
    // text ends in a blank.
    const std::vector<Case> cases = {
        {"own id known", true, {"partner:m2 ", "user:<i>m1</i> ", "partner:m0 &lt; "}},
        {"no user record", false, {"partner:m2 ", "partner:<i>m1</i> ", "partner:m0 &lt; "}},
    };
    // Pictures fetched in the first case are still held in the second, although DeleteAllPrefs
    // runs in between, so only the first case expects downloads.
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZomiqCore::DeleteAllPrefs();
        log_in();
        if (c.ownIdKnown)
            remember_own_id("41");
        server.on("/users/GetSendersMessage", Answer(conversation({{"7", "m0 &lt;"}, {"41", "<i>m1</i>"}, {"7", "m2"}})).reply);
        // Cleared after log-in and before opening, so the requests checked below belong to this
        // opening of the chat.
        server.clear_requests();
        open_chat();
        EXPECT_EQ(text_of(&chat().title->object()), "Sara");
        EXPECT_EQ(bubbles(), c.bubbles);
        const auto conv = calls();
        auto asked = std::find_if(conv.begin(), conv.end(), [](const auto& r) { return r.path == "/users/GetSendersMessage"; });
        ASSERT_NE(asked, conv.end());
        EXPECT_EQ(asked->field("friend_id"), "7");
        // The newest bubble, last in the column, is in view after the frame.
        engine::Object& content = *chat().container;
        // The scroll offset is the content's height less the view's, and not below zero: 900 in a
        // view of 600 gives 300, while 200 gives 0.
        const float view = content.parent()->transform().size().y;
        const float total = content.transform().size_delta().y;
        EXPECT_FLOAT_EQ(content.transform().anchored_position().y, std::max(0.0f, total - view));
        // One download per author in the run, however many bubbles show that author's picture.
        const std::vector<std::string> expected =
            first ? std::vector<std::string>{"41", "7"} : std::vector<std::string>{};
        first = false;
        ASSERT_TRUE(run_until([&] { return pictures_asked().size() >= expected.size(); }));
        // The extra frames give an unwanted download time to appear. When none is expected, the
        // wait above ends at once and these frames are the real check.
        frames(10);
        EXPECT_EQ(pictures_asked(), expected);
    }
}

TEST_F(ChatScreenTest, ALongConversationSnapsToTheNewestBubble)
{
    log_in();
    ordered_json list = ordered_json::array();
    // Entry 0 is the newest, so after the reversal "message 0" is the bottom row, index 29. Odd
    // entries come from the user.
    for (int i = 0; i < 30; ++i)
        list.push_back(entry(i % 2 ? "41" : "7", "message " + std::to_string(i)));
    server.on("/users/GetSendersMessage", Answer(ok_envelope({{"senders", list}})).reply);
    open_chat();
    auto shown = rows(*chat().container);
    ASSERT_EQ(social::list_of(*chat().container)->row_count(), 30u);
    ASSERT_LT(shown.size(), 30u) << "only the bubbles in view and a margin are built";
    EXPECT_EQ(social::list_of(*chat().container)->index_of(*shown.back()), 29u);
    EXPECT_EQ(text_of(shown.back()->find_child("Card")->find_child("Text")), "message 0 ");
    engine::Object& content = *chat().container;
    const float view = content.parent()->transform().size().y;
    // Rows lie at negative y, measured downwards from the top. A last row at -1000 with a height
    // of 80 ends at 1080, so a view of 600 needs an offset of 480.
    const engine::RectTransform& last = shown.back()->transform();
    // If everything fitted in the view there would be no scrolling, and the offset below would
    // prove nothing.
    ASSERT_GT(content.transform().size_delta().y, view);
    // The last bubble's bottom edge meets the bottom of the view.
    EXPECT_FLOAT_EQ(content.transform().anchored_position().y, -last.anchored_position().y + last.size_delta().y - view);
}

TEST_F(ChatScreenTest, RefreshRebuildsOrKeepsTheBubblesAndAlwaysHidesTheLoading)
{
    struct Case {
        const char* name;
        Answer reply;
        std::vector<std::string> bubbles;
        std::string dialog;
    };
    // The cases share one open screen and run in order, so each starts from the bubbles the one
    // before left. An empty list keeps them without a word, while a refused or lost answer keeps
    // them and shows a dialog.
    const std::vector<Case> cases = {
        {"same list again", conversation({{"7", "hello"}}), {"partner:hello "}, ""},
        {"a new message", conversation({{"7", "again"}, {"7", "hello"}}), {"partner:hello ", "partner:again "}, ""},
        {"empty", ok_envelope({{"senders", ordered_json::array()}}), {"partner:hello ", "partner:again "}, ""},
        {"refused", error_envelope("300"), {"partner:hello ", "partner:again "}, "ConnectionFailed"},
        {"lost", closed_abruptly(), {"partner:hello ", "partner:again "}, "ConnectionFailed"},
    };
    log_in();
    server.on("/users/GetSendersMessage", Answer(conversation({{"7", "hello"}})).reply);
    open_chat();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("/users/GetSendersMessage", c.reply.reply);
        chat().refresh();
        EXPECT_TRUE(chat().Loading->active_self());
        ASSERT_TRUE(run_until([&] { return !chat().Loading->active_self(); }));
        frames(2);
        EXPECT_EQ(bubbles(), c.bubbles);
        EXPECT_EQ(dialog_text(), dialog_of(c.dialog));
        EXPECT_TRUE(chat().sendBtn->interactable());
        // An open dialog would otherwise be read as the next case's.
        close_dialogs();
    }
}

TEST_F(ChatScreenTest, SendingPostsTheTextAndReportsSentRefusedOrLost)
{
    struct Case {
        const char* name;
        std::u16string typed;
        Answer answer;
        std::u16string left; // the input after the answer
        std::string dialog;
        // Whether the screen asks for the conversation again after the answer.
        bool reloads;
    };
    // The input is emptied only once the message is accepted. After a refusal or a lost connection
    // the text stays, and the dialog differs between the two. An empty text is posted like any
    // other.
    const std::vector<Case> cases = {
        {"sent", u"Shall we read? <b>now</b>", ok_envelope(), u"", "", true},
        {"empty text sent too", u"", ok_envelope(), u"", "", true},
        {"refused", u"\u0633\u0644\u0627\u0645 \U0001F98A", error_envelope("300"), u"\u0633\u0644\u0627\u0645 \U0001F98A",
         "MessageNotSent", false},
        {"lost", u"Hello", closed_abruptly(), u"Hello", "ConnectionFailed", false},
    };
    log_in();
    open_chat();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("/users/sendMessage", c.answer.reply);
        server.clear_requests();
        chat().message->set_text(c.typed);
        chat().sendBtn->click();
        // The button is off from the click until the answer, so a second click cannot post the
        // same text twice.
        EXPECT_FALSE(chat().sendBtn->interactable());
        ASSERT_TRUE(run_until([&] { return chat().sendBtn->interactable(); }));
        // An accepted message makes two requests, the post and then the reload. A failed one makes
        // only the post.
        settle(c.reloads ? 2 : 1);
        EXPECT_EQ(chat().message->text(), c.left);
        EXPECT_FALSE(chat().Loading->active_self());
        EXPECT_EQ(dialog_text(), dialog_of(c.dialog));
        EXPECT_EQ(requests_to("/users/GetSendersMessage"), c.reloads ? 1u : 0u);
        ASSERT_GE(calls().size(), 1u);
        EXPECT_EQ(calls()[0].path, "/users/sendMessage");
        // The field holds UTF-16 and the request carries UTF-8. The emoji covers a character that
        // takes two UTF-16 units and four UTF-8 bytes.
        EXPECT_EQ(calls()[0].field("message"), engine::to_utf8(c.typed));
        EXPECT_EQ(calls()[0].field("friend_id"), "7");
        close_dialogs();
    }
}

TEST_F(ChatScreenTest, WithoutLogInNothingIsAskedAndTheLogInDialogShows)
{
    // A partner is set, so the missing log-in is the only reason for the screen to ask nothing.
    core().chatPartnerId = "7";
    open("ZomiqChat");
    EXPECT_FALSE(chat().Loading->active_self());
    EXPECT_EQ(dialog_text(), Zomiq::translate("LoginRequired", 20));
    close_dialogs();
    chat().message->set_text(u"Hello");
    chat().sendBtn->click();
    EXPECT_TRUE(chat().sendBtn->interactable());
    EXPECT_EQ(dialog_text(), Zomiq::translate("LoginRequired", 20));
    // Leaves time for a stray request to reach the server before the count is checked.
    frames(10);
    EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(ChatScreenTest, BackReturnsToWhereTheChatWasOpenedFrom)
{
    for (const char* back : {"ZomiqFriends", "ZomiqMessagesList"}) {
        SCOPED_TRACE(back);
        log_in();
        // GoBack leads to the scene named here, so whoever opens the chat has to set it first.
        core().chatPreviousScene = back;
        open_chat();
        chat().GoBack();
        EXPECT_TRUE(run_until([&] { return eng().active_scene_name() == back; }));
        close_dialogs();
    }
}

} // namespace
