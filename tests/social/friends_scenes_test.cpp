/*
 * Drives the friends screen and the friend requests screen against a scripted server and compares
 * what the player would see with a table of cases. A case scripts the server's answer, opens the
 * scene or presses a button, pumps frames until loading ends, and then reads rows, empty lines,
 * dialogs and the recorded requests. The script has to be in place before the step that sends the
 * request. Server, preferences and singletons are shared by all cases of a test, so the loops
 * close dialogs and clear recorded requests or preferences wherever a later check depends on it.
 */
#include "social/friends_scenes.h"

#include "engine/services/links.h"
#include "social_fixture.h"

namespace {

using nlohmann::ordered_json;
using test_support::closed_abruptly;
using test_support::error_envelope;
using test_support::ok_envelope;

// Builds one entry for the "friends" or "friend_request" array. Only id and nick vary, so the
// tests tell people apart by these two; the score is sent as a string, not as a JSON number.
ordered_json person(const std::string& id, const std::string& nick)
{
    return ordered_json{{"id", id}, {"NickName", nick}, {"birth_date", "2019-04-02"}, {"score", "10"},
                        {"last_login", "2026-12-29"}};
}

class FriendsScreenTest : public SocialScreenTest {
protected:
    // The controller is looked up at each call instead of being kept, so a loop that opens the
    // scene again does not go on using the one from the case before.
    FriendsUI& friends() { return screen<FriendsUI>(); }
    friends_request_ui& requests() { return screen<friends_request_ui>(); }
    // Needs a row that carries a FreindsLayoutDataModel, because the component is dereferenced at
    // once.
    std::string row_name(engine::Object* row)
    {
        return engine::to_utf8(row->get_component<FreindsLayoutDataModel>()->name->text());
    }
};

TEST_F(FriendsScreenTest, TheFriendListIsFilledEmptyOrFailed)
{
    struct Case {
        const char* name;
        Answer reply;
        std::vector<std::string> rows;
        std::string emptyText; // a language key, or "" when the empty line stays hidden
        std::string dialog;    // a language key, or "" for none
    };
    // The nick with tags must come out letter for letter, which shows that rows do not read markup
    // in names. A refusal and a lost connection look the same here: no rows, the empty line, and
    // the ConnectionFailed dialog.
    const std::vector<Case> cases = {
        {"two friends", ok_envelope({{"friends", ordered_json::array({person("7", "Sara"), person("9", "<b>Omid</b>")})}}),
         {"Sara", "<b>Omid</b>"}, "", ""},
        {"no friends", ok_envelope({{"friends", ordered_json::array()}}), {}, "noFriends", ""},
        {"refused", error_envelope("300"), {}, "noFriends", "ConnectionFailed"},
        {"lost", closed_abruptly(), {}, "noFriends", "ConnectionFailed"},
    };
    log_in();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wipe keeps anything stored by the case before out of this one. log_in has to come
        // after it, or whatever it stores would be wiped too.
        ZomiqCore::DeleteAllPrefs();
        log_in();
        // Opening the scene sends the request by itself, so the answer is scripted first.
        server.on("/users/myFriends", c.reply.reply);
        open("ZomiqFriends");
        ASSERT_TRUE(run_until([&] { return !friends().loading(); }));
        frames(2);
        EXPECT_FALSE(friends().LoadingPanel->active_self());
        auto shown = rows(*friends().FriendsContent);
        // This must stop the test on a mismatch, since the loop below uses the index of a shown
        // row to read c.rows.
        ASSERT_EQ(shown.size(), c.rows.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(row_name(shown[i]), c.rows[i]);
            // Rows hang downwards from the top in steps of 60: the first is at 0, the second at
            // -60.
            EXPECT_FLOAT_EQ(shown[i]->transform().anchored_position().y, -60.0f * static_cast<float>(i));
        }
        // The content grows with the rows, 120 for two friends and 0 for none.
        EXPECT_FLOAT_EQ(friends().FriendsContent->transform().size_delta().y, 60.0f * static_cast<float>(c.rows.size()));
        EXPECT_EQ(friends().EmptyFriends->object().active_self(), !c.emptyText.empty());
        if (!c.emptyText.empty()) {
            EXPECT_EQ(engine::to_utf8(friends().EmptyFriends->text()), Zomiq::translate(c.emptyText));
        }
        EXPECT_EQ(dialog_text(), dialog_of(c.dialog));
        // Dialogs are answered until none is left, so a case that raised more than one cannot hand
        // its text to the next case's check.
        while (Zomiq::IsDialogVisible())
            press_dialog_yes();
    }
}

TEST_F(FriendsScreenTest, WithoutLogInNothingIsAskedAndTheLogInDialogLeadsToTheLogIn)
{
    // There is no log_in before this, so the screen must neither start loading nor send anything.
    open("ZomiqFriends");
    EXPECT_FALSE(friends().loading());
    EXPECT_FALSE(friends().LoadingPanel->active_self());
    EXPECT_EQ(server.request_count(), 0u);
    EXPECT_EQ(dialog_text(), Zomiq::translate("LoginRequired", 20));
    // In this dialog the way to the log-in scene hangs on CancelButton. The scene change takes
    // some frames, so its result is polled.
    dialog().CancelButton->click();
    ASSERT_TRUE(run_until([&] { return eng().active_scene_name() == "ZomiqLogin"; }));
}

TEST_F(FriendsScreenTest, AFriendsRowOpensTheChatThatReturnsHere)
{
    log_in();
    open("ZomiqFriends");
    // No answer is scripted in this test; the fixture's own friend list supplies the two rows, the
    // second being Omid with id 9.
    ASSERT_TRUE(run_until([&] { return !friends().loading(); }));
    frames(2);
    auto shown = rows(*friends().FriendsContent);
    ASSERT_EQ(shown.size(), 2u);
    // Pins the value before the tap, so that the later "ZomiqFriends" is known to come from the
    // tap.
    EXPECT_EQ(core().chatPreviousScene, "ZomiqMessagesList");
    shown[1]->get_component<engine::Button>()->click();
    EXPECT_EQ(dialog_text(), "Omid");
    // The row's dialog offers two ways: NoButton leads to the chat, YesButton to the profile page,
    // which has its own test below.
    dialog().NoButton->click();
    // The three chat fields are checked before any further frame runs: they must be set by the
    // click itself, so that they are ready when the chat scene loads.
    EXPECT_EQ(core().chatPreviousScene, "ZomiqFriends");
    EXPECT_EQ(core().chatPartnerId, "9");
    EXPECT_EQ(core().chatPartnerName, "Omid");
    ASSERT_TRUE(run_until([&] { return eng().active_scene_name() == "ZomiqChat"; }));
}

TEST_F(FriendsScreenTest, FriendRowsAskForEachFriendsPicture)
{
    log_in();
    open("ZomiqFriends");
    ASSERT_TRUE(run_until([&] { return pictures_asked().size() >= 2; }));
    // Comparing the whole list also fixes the order and rules out a picture asked for twice by
    // this point.
    EXPECT_EQ(pictures_asked(), (std::vector<std::string>{"7", "9"}));
}

TEST_F(FriendsScreenTest, TheProfileButtonOpensThePlayersPageAndTellsTheGame)
{
    struct Case {
        const char* nick;
        std::string page; // after the server root
    };
    // The nick must stay one segment of the path. Space, "&", "/" and "?" become %20, %26, %2F and
    // %3F, and the four Persian letters become eight escapes, one for each UTF-8 byte. Dots need
    // no escape as a rule, but a bare ".." would be resolved as the parent folder, so it is sent
    // as %2E%2E.
    const std::vector<Case> cases = {
        {"Sara", "/player/Sara"},
        {"Omid & Co/1?", "/player/Omid%20%26%20Co%2F1%3F"},
        {"لاله", "/player/%D9%84%D8%A7%D9%84%D9%87"},
        {"..", "/player/%2E%2E"},
    };
    std::vector<std::string> opened;
    // Stands in for the system's link opener: it records the address and reports success, so no
    // browser starts.
    engine::set_link_opener([&](const std::string& url) {
        opened.push_back(url);
        return engine::Status(engine::Ok{});
    });
    std::vector<std::string> touched;
    FromZomiq::get().OnFriendTouchListener = [&](const FriendModel& f) { touched.push_back(f.id); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nick);
        opened.clear();
        touched.clear();
        ZomiqCore::DeleteAllPrefs();
        log_in();
        server.on("/users/myFriends", Answer(ok_envelope({{"friends", ordered_json::array({person("7", c.nick)})}})).reply);
        open("ZomiqFriends");
        ASSERT_TRUE(run_until([&] { return !friends().loading(); }));
        frames(2);
        rows(*friends().FriendsContent)[0]->get_component<engine::Button>()->click();
        EXPECT_EQ(dialog_text(), c.nick);
        dialog().YesButton->click();
        // Whole lists are compared here and below, so a link opened twice or a listener told twice
        // fails as well.
        EXPECT_EQ(opened, std::vector<std::string>{server.url(c.page)});
        EXPECT_EQ(touched, std::vector<std::string>{"7"});
        frames(30);
    }
    // Both hooks are global and refer to vectors local to this test, so they are replaced before
    // those vectors go away.
    engine::set_link_opener({});
    FromZomiq::get().OnFriendTouchListener = [](const FriendModel&) {};
}

TEST_F(FriendsScreenTest, TheRequestDialogOpensFilledEmptyOrNotAtAll)
{
    struct Case {
        const char* name;
        Answer reply;
        std::vector<std::string> rows;
        bool open;
        std::string emptyText;
        std::string dialog;
    };
    // An empty list still opens the panel and explains itself with noFriendRequest. A failure
    // keeps the panel shut and speaks through the ConnectionFailed dialog instead.
    const std::vector<Case> cases = {
        {"two requests", ok_envelope({{"friend_request", ordered_json::array({person("12", "Lale"), person("13", "<b>Nima</b>")})}}),
         {"Lale", "<b>Nima</b>"}, true, "", ""},
        {"none", ok_envelope({{"friend_request", ordered_json::array()}}), {}, true, "noFriendRequest", ""},
        {"refused", error_envelope("300"), {}, false, "", "ConnectionFailed"},
        {"lost", closed_abruptly(), {}, false, "", "ConnectionFailed"},
    };
    log_in();
    open("ZomiqFriends");
    // The friend list's own two pictures are awaited first. If they were asked for after
    // clear_requests, ids 7 and 9 would mix with the 12 and 13 expected below.
    ASSERT_TRUE(run_until([&] { return !friends().loading() && pictures_asked().size() >= 2; }));
    settle(server.request_count());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("/users/friendRequests", c.reply.reply);
        server.clear_requests();
        friends().showRequestsList();
        // Loading starts within the call, but the panel stays hidden until an answer has come that
        // can fill it.
        EXPECT_TRUE(friends().loading());
        EXPECT_FALSE(friends().DialogPanel->active_self());
        ASSERT_TRUE(run_until([&] { return !friends().loading(); }));
        frames(2);
        EXPECT_FALSE(friends().LoadingPanel->active_self());
        EXPECT_EQ(friends().DialogPanel->active_self(), c.open);
        std::vector<std::string> names;
        for (engine::Object* row : rows(*friends().RequestContents))
            names.push_back(text_of(row->child(1)));
        EXPECT_EQ(names, c.rows);
        if (!c.rows.empty()) {
            ASSERT_TRUE(run_until([&] { return pictures_asked().size() >= 2; }));
            EXPECT_EQ(pictures_asked(), (std::vector<std::string>{"12", "13"}));
        }
        EXPECT_EQ(friends().EmptyRequest->object().active_self(), !c.emptyText.empty());
        if (!c.emptyText.empty()) {
            EXPECT_EQ(engine::to_utf8(friends().EmptyRequest->text()), Zomiq::translate(c.emptyText));
        }
        EXPECT_EQ(dialog_text(), dialog_of(c.dialog));
        close_dialogs();
        // The scene is not opened again between cases, so HideDialog has to reset the empty line
        // too: "refused" runs right after "none" and expects that line hidden.
        friends().HideDialog();
        EXPECT_FALSE(friends().DialogPanel->active_self());
        EXPECT_FALSE(friends().EmptyRequest->object().active_self());
    }
}

TEST_F(FriendsScreenTest, AnsweringARequestInTheDialogReloadsTheFriendsOrTheRequests)
{
    struct Case {
        const char* name;
        const char* button; // the row's answer tapped
        const char* path;
        Answer answer;
        bool dialogOpenAfter;
        std::string dialog;
    };
    // Accepting closes the panel even when the server refuses, while rejecting leaves it open even
    // when the connection is lost.
    const std::vector<Case> cases = {
        {"accepted", "Answers/Accept", "/users/acceptFriendRequest", ok_envelope(), false, ""},
        {"rejected", "Answers/Reject", "/users/rejectFriendRequest", ok_envelope(), true, ""},
        {"accept refused", "Answers/Accept", "/users/acceptFriendRequest", error_envelope("300"), false, "Fail"},
        {"reject lost", "Answers/Reject", "/users/rejectFriendRequest", closed_abruptly(), true, "ConnectionFailed"},
    };
    const auto two = ok_envelope({{"friend_request", ordered_json::array({person("12", "Lale"), person("13", "Nima")})}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_in();
        server.on("/users/friendRequests", Answer(two).reply);
        server.on(c.path, c.answer.reply);
        open("ZomiqFriends");
        ASSERT_TRUE(run_until([&] { return !friends().loading(); }));
        friends().showRequestsList();
        ASSERT_TRUE(run_until([&] { return rows(*friends().RequestContents).size() == 2; }));
        // Cleared once both rows are there, so that the first recorded call is the answer to the
        // request and not the loading of the screen.
        server.clear_requests();
        // The first row is Lale, which is why friend_id must be 12 below.
        rows(*friends().RequestContents)[0]->find_child(c.button)->get_component<engine::Button>()->click();
        EXPECT_TRUE(friends().loading());
        // The two settles span the answer and the reload that may follow it. Counting straight
        // after the answer could miss the reload and find 0 where 1 is expected.
        settle(1);
        ASSERT_TRUE(run_until([&] { return !friends().loading(); }));
        settle(1);
        EXPECT_EQ(calls()[0].path, c.path);
        EXPECT_EQ(calls()[0].field("friend_id"), "12");
        EXPECT_EQ(friends().DialogPanel->active_self(), c.dialogOpenAfter);
        EXPECT_EQ(dialog_text(), dialog_of(c.dialog));
        // Accepting starts the screen again: the friend list is asked for anew.
        const bool accepted = std::string(c.button) == "Answers/Accept" && c.dialog != "ConnectionFailed";
        // "accept refused" has the dialog "Fail", so it counts as accepted here and one reload of
        // the friends is expected. Both reject cases expect none.
        EXPECT_EQ(requests_to("/users/myFriends"), accepted ? 1u : 0u);
        // The requests are asked for again only after a reject that went through; "reject lost"
        // has a dialog text, so it expects 0.
        EXPECT_EQ(requests_to("/users/friendRequests"), std::string(c.button) == "Answers/Reject" && c.dialog.empty() ? 1u : 0u);
        close_dialogs();
    }
}

TEST_F(FriendsScreenTest, TheRequestListIsFilledEmptyOrFailed)
{
    struct Case {
        const char* name;
        Answer reply;
        std::size_t rows;
        std::string dialog;
        bool okLeaves; // the dialog's button goes back to the friends
    };
    // Unlike the dialog on the friends screen, this scene treats a refusal like an empty list:
    // same text, and its button leads back to the friends. A lost connection has its own text and
    // keeps the player here.
    const std::vector<Case> cases = {
        {"one request", ok_envelope({{"friend_request", ordered_json::array({person("12", "Lale")})}}), 1, "", false},
        {"none", ok_envelope({{"friend_request", ordered_json::array()}}), 0, "noFriendRequest", true},
        {"refused", error_envelope("300"), 0, "noFriendRequest", true},
        {"lost", closed_abruptly(), 0, "ConnectionFailed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_in();
        server.on("/users/friendRequests", c.reply.reply);
        // The request log is not cleared in this loop, so the wait compares with the count from
        // before. Without it, the Loading check could pass before this case's request was even
        // sent.
        const std::size_t before = requests_to("/users/friendRequests");
        open("ZomiqFriendsRequests");
        ASSERT_TRUE(run_until([&] { return requests_to("/users/friendRequests") > before && !requests().Loading->active_self(); }));
        frames(2);
        EXPECT_EQ(rows(*requests().requestList).size(), c.rows);
        EXPECT_EQ(dialog_text(), dialog_of(c.dialog));
        // An empty first argument goes with okLeaves being false, where the press must leave the
        // player in the requests scene.
        if (!c.dialog.empty())
            press_dialog_and_expect(c.okLeaves ? "ZomiqFriends" : "", "ZomiqFriendsRequests");
    }
}

TEST_F(FriendsScreenTest, AcceptingOrRejectingARequestReportsAndReloads)
{
    struct Case {
        const char* name;
        const char* button;
        const char* path;
        Answer answer;
        std::string dialog;
        std::size_t rowsAfter;
    };
    const std::vector<Case> cases = {
        {"accepted", "Answers/Accept", "/users/acceptFriendRequest", ok_envelope(), "success", 1},
        {"rejected", "Answers/Reject", "/users/rejectFriendRequest", ok_envelope(), "success", 1},
        {"accept refused", "Answers/Accept", "/users/acceptFriendRequest", error_envelope("300"), "Fail", 2},
        {"reject lost", "Answers/Reject", "/users/rejectFriendRequest", closed_abruptly(), "ConnectionFailed", 2},
    };
    const auto two = ok_envelope({{"friend_request", ordered_json::array({person("12", "Lale"), person("13", "Nima")})}});
    const auto one = ok_envelope({{"friend_request", ordered_json::array({person("13", "Nima")})}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_in();
        server.on("/users/friendRequests", Answer(two).reply);
        server.on(c.path, c.answer.reply);
        open("ZomiqFriendsRequests");
        ASSERT_TRUE(run_until([&] { return rows(*requests().requestList).size() == 2; }));
        // Switched only after two rows are shown. A success reloads and ends with one row; a
        // failure must keep two, so a needless reload there would show up as one.
        server.on("/users/friendRequests", Answer(one).reply);
        server.clear_requests();
        engine::Object* first = rows(*requests().requestList)[0];
        first->find_child(c.button)->get_component<engine::Button>()->click();
        EXPECT_TRUE(requests().Loading->active_self());
        ASSERT_TRUE(run_until([&] { return Zomiq::IsDialogVisible(); }));
        EXPECT_EQ(dialog_text(), Zomiq::translate(c.dialog, 20));
        ASSERT_FALSE(calls().empty());
        EXPECT_EQ(calls()[0].path, c.path);
        const auto form = test_support::decode_form(calls()[0].body);
        // Looks for the id among the values of the form, whatever the field is called.
        EXPECT_NE(std::find_if(form.begin(), form.end(), [](const auto& f) { return f.second == "12"; }), form.end());
        // rowsAfter also tells how many requests to expect: one row left means the answer plus a
        // reload, two rows mean the answer alone.
        settle(c.rowsAfter == 1 ? 2 : 1);
        EXPECT_EQ(rows(*requests().requestList).size(), c.rowsAfter);
        // Closes the report, so that the next case's wait for a visible dialog cannot end on this
        // one.
        press_dialog_yes();
    }
}

} // namespace
