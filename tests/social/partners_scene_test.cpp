/*
 * Opens the partners list on the engine and checks it against what the fake server was told to
 * answer. A test that needs its own list logs in and scripts /users/GetSenders before opening the
 * scene, because opening it sends the request. open_partners then waits until Loading is off,
 * after which the rows, the dialog and the recorded requests can be read.
 */
#include "social/partners_scene.h"

#include "social_fixture.h"
#include "text/arabic_shaper.h"

namespace {

using nlohmann::ordered_json;
using test_support::closed_abruptly;
using test_support::error_envelope;
using test_support::ok_envelope;

ordered_json partner(const std::string& sender, const std::string& receiver, const std::string& nick)
{
    return ordered_json{{"sender_id", sender}, {"receiver_id", receiver}, {"NickName", nick}, {"created_at", "2026-12-28 09:30"}};
}

class PartnersScreenTest : public SocialScreenTest {
protected:
    MessagedPersonsList& partners() { return screen<MessagedPersonsList>(); }
    std::vector<std::string> nicknames()
    {
        // Takes the text the label holds, not the name the server sent, so an Arabic name comes
        // back in its shaped form.
        std::vector<std::string> out;
        for (engine::Object* row : rows(*partners().container))
            out.push_back(engine::to_utf8(row->get_component<MessagedUserLayout>()->nickname->text()));
        return out;
    }
    void open_partners()
    {
        open("ZomiqMessagesList");
        // Loading goes off after a failed request as well as after a good one, so the wait ends in
        // the error cases too. A failed ASSERT here leaves only this helper; the calling test goes
        // on.
        ASSERT_TRUE(run_until([&] { return !partners().Loading->active_self(); }));
        frames(2);
    }
};

TEST_F(PartnersScreenTest, TheListIsFilledEmptyOrFailed)
{
    struct Case {
        const char* name;
        Answer reply;
        std::vector<std::string> rows;
        std::string dialog;
        bool okLeaves;
    };
    // The second name carries underline tags and is expected back unchanged.
    const std::vector<Case> cases = {
        {"three partners",
         ok_envelope({{"senders", ordered_json::array({partner("7", "41", "Sara"), partner("41", "9", "<u>Omid</u>"),
                                                       partner("12", "13", "\u0644\u0627\u0644\u0647")})}}),
         {"Sara", "<u>Omid</u>", ArabicShaper::ShapeText(std::string_view("\u0644\u0627\u0644\u0647"))}, "", false},
        {"none yet", ok_envelope({{"senders", ordered_json::array()}}), {}, "noMessages", true},
        {"refused", error_envelope("300"), {}, "ConnectionFailed", false},
        {"lost", closed_abruptly(), {}, "ConnectionFailed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_in();
        Zomiq::setMessagesPreviouseScene("ZomiqFriends");
        server.on("/users/GetSenders", c.reply.reply);
        open_partners();
        EXPECT_EQ(nicknames(), c.rows);
        auto shown = rows(*partners().container);
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_FLOAT_EQ(shown[i]->transform().anchored_position().y, -kPartnerRowSpacing * static_cast<float>(i));
        EXPECT_EQ(dialog_text(), dialog_of(c.dialog));
        if (!c.dialog.empty())
            press_dialog_and_expect(c.okLeaves ? "ZomiqFriends" : "", "ZomiqMessagesList");
    }
}

TEST_F(PartnersScreenTest, ARowOpensTheChatWithTheOtherPersonAndAsksForTheirPicture)
{
    struct Case {
        const char* name;
        bool ownIdKnown;
        // The sender where the receiver is the user, otherwise the receiver. With own id 41 the
        // three entries give 7, 9 and 13; with no id known the receiver is taken each time, which
        // gives 41, 9 and 13.
        std::vector<std::string> others;
    };
    // Entries: to me from 7; from me to 9; between 12 and 13.
    const std::vector<Case> cases = {
        {"own id known", true, {"7", "9", "13"}},
        {"no user record", false, {"41", "9", "13"}},
    };
    const auto three = ok_envelope({{"senders", ordered_json::array({partner("7", "41", "Sara"), partner("41", "9", "Omid"),
                                                                    partner("12", "13", "Lale")})}});
    // A picture downloaded for an earlier case is not downloaded again in the run.
    std::set<std::string> downloaded;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets late downloads of the case before finish; otherwise they could be recorded after
        // clear_requests and counted for this case.
        settle(server.request_count());
        ZomiqCore::DeleteAllPrefs();
        log_in();
        if (c.ownIdKnown)
            remember_own_id("41");
        server.on("/users/GetSenders", Answer(three).reply);
        server.clear_requests();
        open_partners();
        EXPECT_EQ(partners().partnerIds(), c.others);
        // Sorted as strings, like pictures_asked: the first case expects 13, 7, 9 and the second
        // only 41.
        std::vector<std::string> sorted;
        for (const std::string& id : c.others)
            if (downloaded.insert(id).second)
                sorted.push_back(id);
        std::sort(sorted.begin(), sorted.end());
        ASSERT_TRUE(run_until([&] { return pictures_asked().size() >= sorted.size(); }));
        // The wait above ends as soon as enough requests have come; these frames give a surplus
        // one time to show.
        frames(10);
        EXPECT_EQ(pictures_asked(), sorted);
        for (std::size_t i = 0; i < c.others.size(); ++i) {
            SCOPED_TRACE(i);
            open_partners();
            core().chatPreviousScene = "ZomiqMessagesList";
            rows(*partners().container)[i]->get_component<engine::Button>()->click();
            EXPECT_EQ(core().chatPartnerId, c.others[i]);
            // Compared before more frames run: once the chat is the active scene, partners() finds
            // no list and throws.
            EXPECT_EQ(core().chatPartnerName, nicknames()[i]);
            ASSERT_TRUE(run_until([&] { return eng().active_scene_name() == "ZomiqChat"; }));
            EXPECT_EQ(core().chatPreviousScene, "ZomiqMessagesList");
        }
    }
}

TEST_F(PartnersScreenTest, LoadingAgainShowsEachPartnerOnce)
{
    log_in();
    open_partners();
    // No answer is scripted here, so the single row comes from what the server holds for the
    // fixture user.
    ASSERT_EQ(nicknames().size(), 1u);
    partners().refresh();
    ASSERT_TRUE(run_until([&] { return !partners().Loading->active_self(); }));
    frames(2);
    EXPECT_EQ(nicknames(), std::vector<std::string>{"Sara"});
}

TEST_F(PartnersScreenTest, WithoutLogInNothingIsAskedAndTheLogInDialogShows)
{
    open("ZomiqMessagesList");
    EXPECT_FALSE(partners().Loading->active_self());
    EXPECT_EQ(dialog_text(), Zomiq::translate("LoginRequired", 20));
    EXPECT_EQ(server.request_count(), 0u);
}

} // namespace
