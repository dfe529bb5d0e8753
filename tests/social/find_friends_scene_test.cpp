/*
 * Exercises the friend search screen against a test server: the request a typed text turns into,
 * the rows an answer adds, the friend request sent from a row, and the way back. The search helper
 * returns once Loading is gone, so the list, the dialog and the requests are read after the answer
 * has been handled. Searching works without a log-in, but sending a friend request does not.
 */
#include "social/find_friends_scene.h"

#include "engine/ui/input_field.h"
#include "social/friends_scenes.h"
#include "social_fixture.h"
#include "text/arabic_shaper.h"

namespace {

using nlohmann::ordered_json;
using test_support::closed_abruptly;
using test_support::error_envelope;
using test_support::ok_envelope;

// Gives only the data for ok_envelope, not a whole answer. With no people the list is present but
// empty, which is a different case from an answer without a list.
ordered_json found(std::initializer_list<std::pair<const char*, const char*>> people)
{
    ordered_json list = ordered_json::array();
    for (const auto& [id, nick] : people)
        list.push_back(ordered_json{{"id", id}, {"NickName", nick}});
    return ordered_json{{"SearchFriends", list}};
}

class FindFriendsScreenTest : public SocialScreenTest {
protected:
    findFriendsUI& finder() { return screen<findFriendsUI>(); }
    std::vector<std::string> nicknames()
    {
        std::vector<std::string> out;
        for (engine::Object* row : rows(*finder().FriendsList))
            out.push_back(engine::to_utf8(row->get_component<friend_req_layout>()->nickname->text()));
        return out;
    }
    void search(const std::u16string& text)
    {
        finder().search_name->set_text(text);
        finder().Search();
        // Loading has to be up straight after Search(). Otherwise the wait on the next line could
        // end before the search had begun.
        ASSERT_TRUE(finder().Loading->active_self());
        ASSERT_TRUE(run_until([&] { return !finder().Loading->active_self(); }));
    }
};

TEST_F(FindFriendsScreenTest, TheSearchTextGoesOnTheWireAsTypedAndPercentEncoded)
{
    struct Case {
        const char* name;
        std::u16string typed;
        std::string target;
    };
    // The text becomes the last part of the path, so characters with a meaning in a URL are
    // escaped: "50%+1" turns into 50, %25, %2B and 1. A bare "/" or "?" would split the path or
    // start a query, and ".." could be taken as a step up. Blanks at the ends are kept, and an
    // empty text still sends a request.
    const std::vector<Case> cases = {
        {"blanks", u"  Sara K ", "%20%20Sara%20K%20"},
        {"query marks", u"a&b=c", "a%26b%3Dc"},
        {"percent and plus", u"50%+1", "50%25%2B1"},
        {"path marks", u"a/b?c#d", "a%2Fb%3Fc%23d"},
        {"dots", u"..", "%2E%2E"},
        {"Persian letters", u"\u0633\u0627\u0631\u0627", "%D8%B3%D8%A7%D8%B1%D8%A7"},
        {"emoji", u"\U0001F98A fox", "%F0%9F%A6%8A%20fox"},
        {"nothing", u"", ""},
    };
    open("ZomiqNewFriend");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clear_requests();
        search(c.typed);
        // Keeps only the search requests, so anything else the screen asks for does not disturb
        // the count of one.
        std::vector<test_support::RecordedRequest> seen;
        for (const auto& r : server.requests())
            if (r.target.rfind("/general/searchFriend", 0) == 0)
                seen.push_back(r);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].method, "GET");
        EXPECT_EQ(seen[0].target, "/general/searchFriend/" + c.target);
        EXPECT_TRUE(seen[0].body.empty());
        close_dialogs();
    }
}

TEST_F(FindFriendsScreenTest, AnswersAddRowsWithPicturesOrSayWhyNot)
{
    struct Case {
        const char* name;
        Answer reply;
        std::vector<std::string> rows; // added by this answer
        std::string dialog;            // a language key, or "" for none
    };
    // The cases run on one open screen and their rows add up: two, then three, and still three
    // after the four answers that bring none. An empty list and a missing one give the same
    // dialog. A nickname's markup is shown as typed, and a Persian one is shaped.
    const std::vector<Case> cases = {
        {"two found", ok_envelope(found({{"7", "Sara"}, {"9", "<b>Omid</b> &amp;"}})), {"Sara", "<b>Omid</b> &amp;"}, ""},
        {"one more, in Persian", ok_envelope(found({{"12", "\u0644\u0627\u0644\u0647"}})),
         {ArabicShaper::ShapeText(std::string_view("\u0644\u0627\u0644\u0647"))}, ""},
        {"none found", ok_envelope(found({})), {}, "noFriendsFound"},
        {"no list", ok_envelope(), {}, "noFriendsFound"},
        {"refused", error_envelope("300"), {}, "Error"},
        {"lost", closed_abruptly(), {}, "ConnectionError"},
    };
    open("ZomiqNewFriend");
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("/general/searchFriend/*", c.reply.reply);
        search(u"a");
        frames(1);
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
        // The rows of each answer follow those of the earlier ones.
        EXPECT_EQ(nicknames(), expected);
        // Rows are 60 units apart going down, so the third sits at -120.
        auto shown = rows(*finder().FriendsList);
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_FLOAT_EQ(shown[i]->transform().anchored_position().y, -60.0f * static_cast<float>(i));
        EXPECT_EQ(dialog_text(), dialog_of(c.dialog));
        close_dialogs();
    }
    // One picture for each of the three people found. The expected ids are in text order, where
    // "12" comes before "7", not in the order the rows were added.
    ASSERT_TRUE(run_until([&] { return pictures_asked().size() >= 3; }));
    EXPECT_EQ(pictures_asked(), (std::vector<std::string>{"12", "7", "9"}));
}

TEST_F(FindFriendsScreenTest, ARowsButtonSendsAFriendRequestAndReportsHowItWent)
{
    struct Case {
        const char* name;
        bool loggedIn;
        Answer answer;
        std::string dialog;
        bool sent;
    };
    // Without a log-in the click ends in the dialog alone: no request goes out and Loading does
    // not appear.
    const std::vector<Case> cases = {
        {"accepted", true, ok_envelope(), "requestSent", true},
        {"refused", true, error_envelope("300"), "CantSendFriendRequest", true},
        {"lost", true, closed_abruptly(), "ConnectionError", true},
        {"no log-in", false, ok_envelope(), "LoginRequired", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the log-in an earlier case stored, which the last case depends on.
        ZomiqCore::DeleteAllPrefs();
        if (c.loggedIn)
            log_in();
        server.on("/users/sendFriendRequest", c.answer.reply);
        open("ZomiqNewFriend");
        search(u"Sara");
        frames(1);
        auto shown = rows(*finder().FriendsList);
        ASSERT_EQ(shown.size(), 1u);
        // Forgets the search, so that calls()[0] below is the friend request.
        server.clear_requests();
        shown[0]->get_component<friend_req_layout>()->request->get_component<engine::Button>()->click();
        EXPECT_EQ(finder().Loading->active_self(), c.sent);
        ASSERT_TRUE(run_until([&] { return Zomiq::IsDialogVisible(); }));
        EXPECT_FALSE(finder().Loading->active_self());
        EXPECT_EQ(dialog_text(), Zomiq::translate(c.dialog, 20));
        EXPECT_EQ(requests_to("/users/sendFriendRequest"), c.sent ? 1u : 0u);
        // With nothing sent there is no first call to index.
        if (c.sent) {
            EXPECT_EQ(calls()[0].field("friend_id"), "7");
        }
        close_dialogs();
    }
}

TEST_F(FindFriendsScreenTest, BackLeadsToTheFriends)
{
    log_in();
    open("ZomiqNewFriend");
    finder().goBack();
    // Polled, since the change of scene may take some frames.
    EXPECT_TRUE(run_until([&] { return eng().active_scene_name() == "ZomiqFriends"; }));
}

} // namespace
