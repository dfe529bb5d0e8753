// The dashboard's social panels: one message in full, the compose form, the friend search and
// the incoming friend requests, on the fake server's canned answers.

#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "shell/dash_board_fixture.h"

namespace {

using json = nlohmann::ordered_json;
using test_support::FakeReply;

// Only the id, the nickname and the read mark vary; the other fields are fixed, so a test can
// compare the detail panel with known text such as "Sara Karimi". The read mark is a string, which
// lets a test send a value like "no" that is not a number.
json message_entry(const std::string& id, const std::string& from, const std::string& readed)
{
    return {{"user_id", "7"},        {"name", "Sara"},  {"last_name", "Karimi"}, {"NickName", from},
            {"message_id", id},      {"text", "Shall we read the fox story tonight?"},
            {"abstracted", "Shall we"}, {"readed", readed}, {"created_at", "2026-12-28"}};
}

json people(std::initializer_list<std::pair<const char*, const char*>> list)
{
    // Starts as an explicit array: a default-made json value is null, so an empty list would
    // otherwise go out as null instead of [].
    json out = json::array();
    for (const auto& [id, nick] : list)
        out.push_back({{"id", id}, {"NickName", nick}, {"birth_date", "2019-03-01"}, {"last_login", "2026-12-29"}});
    return out;
}

// Puts every test on the open dashboard with a user logged in. The login has to come before the
// scene opens, because a dashboard opened without a user puts up the login dialog instead.
class DashBoardSocialTest : public DashBoardTest {
protected:
    void SetUp() override
    {
        DashBoardTest::SetUp();
        logged_in_user();
        open(kDashboardScene);
    }
    // Looks the component up on each call rather than keeping a pointer, so a test gets the field
    // of the dashboard that is open at that moment.
    engine::InputField* compose_field() { return ui().MessageText->get_component<engine::InputField>(); }
};

// The three rows differ in their read mark: "0" gives the New label in child 4, while "1" and the
// non-numeric "no" leave that text empty. A change to the comparison must keep unknown values on
// the already-read side.
TEST_F(DashBoardSocialTest, InboxRowsMarkOnlyUnreadMessagesAsNew)
{
    server.on("/users/myMessages",
              {200, test_support::ok_envelope({{"My_messages", json::array({message_entry("1", "Sara", "0"),
                                                                              message_entry("2", "Omid", "1"),
                                                                              message_entry("3", "Lale", "no")})}})});
    ui().getMessagesList();
    ASSERT_TRUE(settle());
    engine::ScrollList& list = rows_of(ui().MessageListGroup);
    ASSERT_EQ(list.row_count(), 3u);
    EXPECT_EQ(text_of(list.row(0), 4), Zomiq::translate("New"));
    EXPECT_EQ(text_of(list.row(1), 4), "");
    EXPECT_EQ(text_of(list.row(2), 4), "");
    EXPECT_FALSE(shown(ui().EmptyMessages));
}

// One answer to the full-message request. When drawn is true the detail panel must show the
// record; when it is false no panel may stay up and the status text must give the connection
// failure.
struct FullMessageCase {
    const char* what;
    FakeReply reply;
    bool drawn;
};

TEST_F(DashBoardSocialTest, TappingAnInboxRowShowsThatMessageInFullOrTheFailure)
{
    const std::string record = message_entry("31", "Sara", "0").dump();
    const FullMessageCase cases[] = {
        {"the record as My_message", {200, test_support::ok_envelope({{"My_message", json::parse(record)}})}, true},
        {"the record as full_message", {200, test_support::ok_envelope({{"full_message", json::parse(record)}})}, true},
        // Dropped right after a good answer: judged as a failure, not by the older answer.
        {"connection dropped", test_support::closed_abruptly(), false},
        {"refused", {200, test_support::error_envelope("999")}, false},
    };
    // The inbox is loaded once and its first row is tapped again in each pass, so the row has to
    // keep working after the detail panel was drawn and after a failure hid the panels.
    ui().getMessagesList();
    ASSERT_TRUE(settle());
    for (const FullMessageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The reply is used for one request, so each case gets its own answer and leaves nothing
        // behind for the next one.
        server.once("/users/myFullMessage", c.reply);
        tap(rows_of(ui().MessageListGroup).row(0));
        // The panel name changes inside the tap, before the answer is in; whether the panel is
        // really shown is decided later by the answer. That is why the name is checked before
        // settling and the visibility after it.
        EXPECT_EQ(ui().currentPanel, "MessageDetailGroup");
        ASSERT_TRUE(settle());
        EXPECT_EQ(last_request_to("/users/myFullMessage")->field("message_id"), "31");
        EXPECT_FALSE(ui().isLoading);
        EXPECT_EQ(shown(ui().MessageDetailGroup), c.drawn);
        if (c.drawn) {
            engine::Object* detail = ui().FullMessageDetail.get();
            EXPECT_EQ(text_of(detail, "NickName"), "Sara");
            EXPECT_EQ(text_of(detail, "Name"), "Sara Karimi");
            EXPECT_EQ(text_of(detail, "Date"), "2026-12-28");
            EXPECT_EQ(text_of(detail, "Text"), "Shall we read the fox story tonight?");
        } else {
            EXPECT_EQ(status(), Zomiq::translate("ConnectionFailed"));
            EXPECT_EQ(shown_panels(), 0u);
        }
    }
}

// The same row tap has two meanings, chosen by pickFriendMode. After showFriends the tap leaves
// the list open; after SendMessageToFriend it stores the friend's id and moves on to the compose
// form.
TEST_F(DashBoardSocialTest, FriendRowsPickARecipientOnlyInPickMode)
{
    ui().showFriends();
    ASSERT_TRUE(settle());
    ASSERT_GT(rows_of(ui().FriendsListGroup).row_count(), 0u);
    tap(rows_of(ui().FriendsListGroup).row(0));
    EXPECT_EQ(ui().currentPanel, "FriendsGroup");
    EXPECT_TRUE(shown(ui().FriendsGroup));

    ui().SendMessageToFriend();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(ui().pickFriendMode);
    // The rows follow the order of the served list, so row 0 must yield the id of the first
    // fixture friend.
    const std::string firstId = test_support::fixture_friends()[0]["id"];
    tap(rows_of(ui().FriendsListGroup).row(0));
    EXPECT_EQ(ui().currentPanel, "SendMessageGroup");
    EXPECT_TRUE(shown(ui().SendMessageGroup));
    EXPECT_EQ(ui().selectedFriendId, firstId);

    // Opening a message ends the picking.
    ui().ShowMessage("31");
    EXPECT_FALSE(ui().pickFriendMode);
}

// Covers both ends of a send. A failure has to keep the recipient, the text and the pick mode,
// because the second submitMessage is called without entering anything again; a success has to
// clear all three.
TEST_F(DashBoardSocialTest, ASentMessageIsReportedAndAFailedOneGivesTheFormBackWithItsText)
{
    ui().SendMessageToFriend();
    ASSERT_TRUE(settle());
    tap(rows_of(ui().FriendsListGroup).row(0));
    // Latin and Persian letters are mixed so that the text is checked through the field's UTF-8
    // conversion in both directions and through the request as well.
    compose_field()->set_text_utf8("Shall we read? سلام");

    // Only the first send is dropped; the second one meets the server's usual answer.
    server.once("/users/sendMessage", test_support::closed_abruptly());
    ui().submitMessage();
    EXPECT_TRUE(ui().isLoading);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(ui().isLoading);
    EXPECT_TRUE(shown(ui().SendMessageGroup));
    EXPECT_EQ(compose_field()->text_utf8(), "Shall we read? سلام");
    // Here the returned form is the sign of failure: the status text stays empty, unlike the
    // failed full-message load, which writes ConnectionFailed.
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(ui().pickFriendMode);

    ui().submitMessage();
    ASSERT_TRUE(settle());
    // The friend_id in this request is the one picked before the failed attempt, which proves that
    // the failure did not reset the recipient.
    const auto* sent = last_request_to("/users/sendMessage");
    EXPECT_EQ(sent->field("message"), "Shall we read? سلام");
    EXPECT_EQ(sent->field("friend_id"), std::string(test_support::fixture_friends()[0]["id"]));
    EXPECT_EQ(status(), Zomiq::translate("MessageSent"));
    EXPECT_EQ(shown_panels(), 0u);
    EXPECT_FALSE(ui().pickFriendMode);
    EXPECT_EQ(ui().selectedFriendId, "");
    EXPECT_EQ(compose_field()->text_utf8(), "");
}

// One typed text and the search it should lead to. A null second field means that the text is
// refused on the spot with the short-name message.
struct SearchCase {
    const char* typed;
    const char* sent; // what the search asks for; null when nothing is sent
};

TEST_F(DashBoardSocialTest, ASearchNeedsMoreThanTwoCharactersAndSendsOddInputAsOnePathPart)
{
    // Spaces at the ends are trimmed before the length is judged, and the length counts
    // characters, not bytes. "  ab  " is six characters long but trims to two and is refused; "سا"
    // is four bytes in UTF-8 but two characters, so it is refused too, while "سارا" with four
    // characters is sent.
    const SearchCase cases[] = {
        {"", nullptr},
        {"ab", nullptr},
        {"  ab  ", nullptr},
        {"سا", nullptr},
        {"abc", "abc"},
        {"  mina ", "mina"},
        {"سارا", "سارا"},
        {"a/b?c#d", "a/b?c#d"},
        {"../x", "../x"},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.typed);
        ui().showSearchMenu();
        ui().FriendsNickName->set_text_utf8(c.typed);
        // Without this, the request of an earlier case would still be found below, and a case that
        // sends nothing could not be told from one that does.
        server.clear_requests();
        ui().SearchFriends();
        ASSERT_TRUE(settle());
        EXPECT_FALSE(ui().isLoading);
        const auto* request = last_request_to("/general/searchFriend/");
        if (!c.sent) {
            EXPECT_EQ(request, nullptr);
            EXPECT_EQ(status(), Zomiq::translate("ShortFriendNickName"));
            continue;
        }
        ASSERT_NE(request, nullptr);
        const std::string prefix = "/general/searchFriend/";
        // The target is the request line as sent, still percent-encoded, while path is its decoded
        // form. For "a/b?c#d" the raw part must hold no bare slash, question mark or hash, since
        // these would start a new path part, a query or a fragment; once decoded, the path must
        // give back exactly the typed text.
        const std::string raw = request->target.substr(prefix.size());
        EXPECT_EQ(raw.find_first_of("/?#"), std::string::npos) << raw;
        EXPECT_EQ(request->path, prefix + c.sent);
        EXPECT_TRUE(shown(ui().FriendSearchGroup));
    }
}

// Rows are numbered from 1, so row 0 reads "1-" and row 2 reads "3-". Child 1 holds the number,
// child 2 the nickname and child 4 the button that asks for friendship.
TEST_F(DashBoardSocialTest, SearchResultsAreNumberedAndAskThatUserForFriendship)
{
    server.on("/general/searchFriend/*",
              {200, test_support::ok_envelope({{"SearchFriends", json::array({json{{"id", "7"}, {"NickName", "Sara"}},
                                                                                json{{"id", "8"}, {"NickName", "Sami"}},
                                                                                json{{"id", "9"}, {"NickName", "Sina"}}})}})});
    ui().showSearchMenu();
    ui().FriendsNickName->set_text_utf8("sam");
    ui().SearchFriends();
    ASSERT_TRUE(settle());
    engine::ScrollList& list = rows_of(ui().FriendSearchContent);
    ASSERT_EQ(list.row_count(), 3u);
    EXPECT_EQ(text_of(list.row(0), 1), "1-");
    EXPECT_EQ(text_of(list.row(2), 1), "3-");
    EXPECT_EQ(text_of(list.row(1), 2), "Sami");
    EXPECT_FLOAT_EQ(list.content->transform().size_delta().x, 0);
    // Three rows of 60 units each give 180. The width delta stays 0, so the content keeps the
    // width its anchors give it.
    EXPECT_FLOAT_EQ(list.content->transform().size_delta().y, 180);
    EXPECT_FALSE(shown(ui().EmptySearch));

    // Row 2 is the third result, whose id is 9; a row that mixed up its index and its entry would
    // send another id.
    tap(list.row(2)->child(4));
    EXPECT_EQ(ui().currentPanel, "sendRequest");
    ASSERT_TRUE(settle());
    EXPECT_EQ(last_request_to("/users/sendFriendRequest")->field("friend_id"), "9");
    EXPECT_FALSE(ui().isLoading);
}

// An empty result and a failed search are kept apart: the first shows the empty state, the second
// leaves the earlier rows where they are. In both cases the search panel stays up.
TEST_F(DashBoardSocialTest, ASearchThatFindsNoOneOrFailsKeepsTheSearchPanel)
{
    // Used up by the first search, so the repeated search below gets the server's standing answer
    // with one friend, although the typed name is still "nobody".
    server.once("/general/searchFriend/*", {200, test_support::ok_envelope({{"SearchFriends", json::array()}})});
    ui().showSearchMenu();
    ui().FriendsNickName->set_text_utf8("nobody");
    ui().SearchFriends();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(shown(ui().FriendSearchGroup));
    EXPECT_EQ(rows_of(ui().FriendSearchContent).row_count(), 0u);
    EXPECT_TRUE(shown(ui().EmptySearch));

    // A first search draws a row; a failed second one leaves it, silently.
    ui().SearchFriends();
    ASSERT_TRUE(settle());
    ASSERT_EQ(rows_of(ui().FriendSearchContent).row_count(), 1u);
    server.once("/general/searchFriend/*", test_support::http_error(500));
    ui().SearchFriends();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(ui().isLoading);
    EXPECT_TRUE(shown(ui().FriendSearchGroup));
    EXPECT_EQ(rows_of(ui().FriendSearchContent).row_count(), 1u);
    EXPECT_EQ(status(), "");
}

// An answer is drawn only if its panel is still the current one, but the wait must end either way,
// or the dashboard would stay in its loading state.
TEST_F(DashBoardSocialTest, ASearchAnswerAfterTheUserMovedOnEndsTheWaitButDrawsNothing)
{
    ui().showSearchMenu();
    ui().FriendsNickName->set_text_utf8("sara");
    ui().SearchFriends();
    EXPECT_TRUE(ui().isLoading);
    // The name is written directly, without opening another panel, so no second request is running
    // that could end the wait in place of the search.
    ui().currentPanel = "MyLeaguesGroup";
    ASSERT_TRUE(settle());
    EXPECT_FALSE(ui().isLoading);
    EXPECT_EQ(rows_of(ui().FriendSearchContent).row_count(), 0u);
    EXPECT_EQ(shown_panels(), 0u);
}

// Each row carries the id of its own requester into both of its buttons. Both requests are loaded
// once, and the second row is answered after the first without reloading the list.
TEST_F(DashBoardSocialTest, EachRequestRowAcceptsOrRejectsItsOwnRequester)
{
    server.on("/users/friendRequests",
              {200, test_support::ok_envelope({{"friend_request", people({{"12", "Lale"}, {"13", "Omid"}})}})});
    server.on("/users/acceptFriendRequest", {200, test_support::ok_envelope()});
    ui().FriendsRequests();
    EXPECT_TRUE(ui().isLoading);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(shown(ui().RequestsListGroup));
    engine::ScrollList& list = rows_of(ui().RequestsListContent);
    ASSERT_EQ(list.row_count(), 2u);
    EXPECT_EQ(text_of(list.row(1), 0), "2-");
    EXPECT_EQ(text_of(list.row(1), 1), "Omid");
    // Two rows of 60 units each.
    EXPECT_FLOAT_EQ(list.content->transform().size_delta().y, 120);

    // Holds the row across the first answer, so the test can check that the row object is still
    // there before tapping it.
    const engine::Ref<engine::Object> second(list.row(1));
    tap(list.row(0)->find_child("Answers/Accept"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(last_request_to("/users/acceptFriendRequest")->field("friend_id"), "12");
    EXPECT_FALSE(ui().isLoading);
    // The list is not drawn again; the second row still acts for its own requester.
    ASSERT_TRUE(second);
    tap(second->find_child("Answers/Reject"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(last_request_to("/users/rejectFriendRequest")->field("friend_id"), "13");
}

// One answer to an accept or a reject, with the exact status text it must leave. The text is a
// std::string because the expected values are computed when the test runs.
struct OutcomeCase {
    const char* what;
    FakeReply reply;
    std::string status;
};

// Runs three answers against two operations, six passes in all, since accepting and rejecting must
// report in the same way. On success the server's own msg is shown; both kinds of failure give the
// same connection text.
TEST_F(DashBoardSocialTest, AcceptAndRejectReportTheServersWordOrTheFailure)
{
    // The status text holds Arabic script after shaping, so the expected value has to pass through
    // the same shaper; the plain msg string would not compare equal.
    const std::string shaped = ArabicShaper::ShapeText(std::string_view("دوست شدید"));
    const OutcomeCase cases[] = {
        {"accepted", {200, R"({"result":"OK","msg":"دوست شدید","data":{}})"}, shaped},
        {"dropped", test_support::closed_abruptly(), Zomiq::translate("ConnectionFailed")},
        {"refused", {200, test_support::error_envelope("999")}, Zomiq::translate("ConnectionFailed")},
    };
    for (const char* path : {"/users/acceptFriendRequest", "/users/rejectFriendRequest"}) {
        for (const OutcomeCase& c : cases) {
            SCOPED_TRACE(std::string(path) + ": " + c.what);
            server.once(path, c.reply);
            // The path is a const char pointer, so it is wrapped in a string to compare the text
            // and not the address.
            if (std::string(path) == "/users/acceptFriendRequest")
                ui().AcceptRequest("12");
            else
                ui().RejectRequest("12");
            EXPECT_TRUE(ui().isLoading);
            ASSERT_TRUE(settle());
            EXPECT_FALSE(ui().isLoading);
            EXPECT_FALSE(shown(ui().LoadingGroup));
            EXPECT_EQ(status(), c.status);
        }
    }
}

// A list with no entries is a good answer: the panel opens with its empty state. A server error
// hides all panels and reports the failure, so the two must not share a path.
TEST_F(DashBoardSocialTest, TheRequestListShowsItsEmptyStateOrTheFailure)
{
    server.once("/users/friendRequests", {200, test_support::ok_envelope({{"friend_request", json::array()}})});
    ui().FriendsRequests();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(shown(ui().RequestsListGroup));
    EXPECT_TRUE(shown(ui().EmptyRequests));

    server.once("/users/friendRequests", test_support::http_error(500));
    ui().FriendsRequests();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(ui().isLoading);
    EXPECT_EQ(shown_panels(), 0u);
    EXPECT_EQ(status(), Zomiq::translate("ConnectionFailed"));
}

} // namespace

namespace {

// One dashboard operation that sends a request, wrapped so that the same offline checks can run on
// each of them.
struct OfflineCase {
    const char* what;
    std::function<void(DashBoardUI&)> run;
};

// Offline, a request fails inside the call that sends it: the wait it would start would never end.
TEST_F(DashBoardSocialTest, ARequestThatCannotBeSentNeverLeavesTheDashboardLoading)
{
    const OfflineCase cases[] = {
        {"one message", [](DashBoardUI& ui) { ui.ShowMessage("31"); }},
        {"send", [](DashBoardUI& ui) { ui.submitMessage(); }},
        {"search", [](DashBoardUI& ui) {
             // The name must be longer than two characters; a shorter one would be refused before
             // any request is tried, and the case would pass without testing anything.
             ui.FriendsNickName->set_text_utf8("sara");
             ui.SearchFriends();
         }},
        {"friend request", [](DashBoardUI& ui) { ui.SendFriendRequest("7"); }},
        {"requests", [](DashBoardUI& ui) { ui.FriendsRequests(); }},
        {"accept", [](DashBoardUI& ui) { ui.AcceptRequest("12"); }},
        {"reject", [](DashBoardUI& ui) { ui.RejectRequest("12"); }},
        {"join", [](DashBoardUI& ui) { ui.Joinleague("5"); }},
        {"inbox", [](DashBoardUI& ui) { ui.getMessagesList(); }},
    };
    // Set after the dashboard has been opened and left on for the whole loop, so each operation
    // starts from a working screen and fails when it sends.
    core().offlineFlag = true;
    for (const OfflineCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.run(ui());
        // Checked straight after the call, with no settling in between: the failure arrives inside
        // the call, so code that sets the loading flag after sending would leave it on here.
        EXPECT_FALSE(ui().isLoading);
        // The loading panel follows the flag on a frame, so one frame has to pass before its
        // visibility tells anything.
        frames(1);
        EXPECT_FALSE(shown(ui().LoadingGroup));
    }
}

} // namespace

namespace {

// The same key does different things in the two fields. A single-line submit in the compose field
// would send half-written messages, and a line break in the search field would end up in the name.
TEST_F(DashBoardSocialTest, ReturnInTheFriendSearchFieldSearchesAndInTheMessageFieldStartsANewLine)
{
    server.on("/general/searchFriend/*", {200, test_support::ok_envelope({{"SearchFriends", json::array()}})});
    ui().showSearchMenu();
    frames(1);
    // From here on, any search request found must come from the Return key.
    server.clear_requests();
    ui().FriendsNickName->activate();
    frames(1);
    eng().input().type_text("mina");
    frames(1);
    eng().input().press_key(engine::Key::Return);
    frames(2);
    ASSERT_TRUE(settle());
    const auto* request = last_request_to("/general/searchFriend/");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->path, "/general/searchFriend/mina");

    // The message is written over several lines, so there Return stays a line break.
    ui().SendMessageToFriend();
    ASSERT_TRUE(settle());
    // Picking a recipient is what opens the compose form, so the field can take the focus
    // afterwards.
    tap(rows_of(ui().FriendsListGroup).row(0));
    frames(1);
    server.clear_requests();
    compose_field()->activate();
    frames(1);
    eng().input().type_text("Hi");
    frames(1);
    eng().input().press_key(engine::Key::Return);
    frames(2);
    // text() gives UTF-16, hence the u prefix. The line break is part of the text, the field keeps
    // its focus and nothing was sent.
    EXPECT_EQ(compose_field()->text(), u"Hi\n");
    EXPECT_TRUE(compose_field()->is_focused());
    EXPECT_EQ(last_request_to("/users/sendMessage"), nullptr);
}

} // namespace

// Thousands of friends, messages or requests: only the rows in view are built, and a row
// scrolled to far down shows and acts for its own entry.
TEST_F(DashBoardSocialTest, LongListsBuildOnlyTheRowsInViewAndARowFarDownActsForItsEntry)
{
    constexpr std::size_t kRows = 3000;
    test_support::serve_many_rows(server, kRows);
    // Describes a list through member pointers: the method that loads it, the member that holds
    // its rows, and the index of the child that shows the nickname. This lets one loop check three
    // different lists.
    struct LongCase {
        const char* what;
        void (DashBoardUI::*open)();
        engine::Ref<engine::Object> DashBoardUI::*rows;
        std::size_t nickChild;
    };
    // The friend requests must come last, because the step after the loop taps a row of the list
    // that is still open.
    const LongCase cases[] = {
        {"friends, picking a recipient", &DashBoardUI::SendMessageToFriend, &DashBoardUI::FriendsListGroup, 1},
        {"messages", &DashBoardUI::getMessagesList, &DashBoardUI::MessageListGroup, 1},
        {"friend requests", &DashBoardUI::FriendsRequests, &DashBoardUI::RequestsListContent, 1},
    };
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.what);
        (ui().*c.open)();
        ASSERT_TRUE(settle());
        engine::ScrollList& list = rows_of(ui().*c.rows);
        ASSERT_EQ(list.row_count(), kRows);
        // row_count covers all 3000 entries while built_row_count covers just the rows that exist
        // as objects. The bound is checked again after scrolling, so rows that leave the view must
        // not pile up.
        EXPECT_LT(list.built_row_count(), 30u);
        list.scroll_to(2500);
        // The rows around the new position are built on the frame after the scroll, so row 2500 is
        // read only after it.
        frames(1);
        EXPECT_LT(list.built_row_count(), 30u);
        ASSERT_NE(list.row(2500), nullptr);
        // Indexes start at 0 and the served names at 1, so index 2500 shows "Reader 2501".
        EXPECT_EQ(text_of(list.row(2500), c.nickChild), "Reader 2501");
    }
    // The requests list is open: a row far down accepts its own requester.
    tap(rows_of(ui().RequestsListContent).row(2500)->find_child("Answers/Accept"));
    ASSERT_TRUE(settle());
    // The served ids run 1000 above the index, so index 2500 has id 3500. A reused row that kept
    // the entry it was first built for would send a different id.
    EXPECT_EQ(last_request_to("/users/acceptFriendRequest")->field("friend_id"), "3500");

    ui().SendMessageToFriend();
    ASSERT_TRUE(settle());
    engine::ScrollList& friends = rows_of(ui().FriendsListGroup);
    friends.scroll_to(2500);
    frames(1);
    tap(friends.row(2500));
    EXPECT_EQ(ui().selectedFriendId, "3500");
}
