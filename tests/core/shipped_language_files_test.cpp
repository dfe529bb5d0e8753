/*
 * Loads the real language files from STORYBOOK_CONTENT_DIR and checks that they are complete. The
 * fixture points the content directory there, then the test loads both kinds of file and walks the
 * platform and game lists side by side against kLanguageCodes. The text codes themselves are
 * checked in the platform list only, where each must be unique, have a text, and cover kCodes.
 */
#include <set>

#include "core/core_fixture.h"
#include "core/zomiq.h"

namespace {

// The codes the platform looks up by their literal text, and those its screens show.
const std::vector<std::string> kCodes = {
    "100", "107", "108", "123", "124", "Back", "BuyFailed", "BuySucceeded", "Checking", "Coin", "ConnectionError",
    "ConnectionFailed", "EmptyMessages", "Error", "Fail", "Finish", "GiftClaimed", "Join", "Joined",
    "LeagueDescription", "LeagueError", "LeagueMsg1", "LeagueMsg2", "Login", "LoginRequired", "Membership",
    "MessageSent", "New", "NewUpdate", "NoGiftAvailable", "NoPrize", "ScoresError", "SendMessage",
    "ShortFriendNickName", "ShortMessage", "SignUp", "Start", "SureToBuy", "TodayExpires", "TryAgainTommorow",
    "Updating", "Version", "Welcome", "back", "cancel", "continue", "current_level", "current_member", "d_ago",
    "d_left", "daily_gift_info", "days_to_start", "getGiftText", "gettingMessages", "h_left", "introPrizeText",
    "introTitle", "league_active", "league_finished", "level", "loading_contents", "loginAgain", "logoutFailed",
    "m_left", "max_members", "noFriendRequest", "noFriends", "noFriendsFound", "noLeague", "noMessages", "noMoney",
    "no_league", "nonet-1", "nonet-2", "nonet-3", "ok", "profile_url", "sendFriendRequest", "success",
    "successLogin", "successResetPassword", "total_levels", "user",
};

class ShippedLanguageFilesTest : public CoreTest {
protected:
    // Set in the constructor so that the directory is in place before the test body calls
    // LoadLanguageFiles.
    ShippedLanguageFilesTest() { CoreServices::get().content_dir = STORYBOOK_CONTENT_DIR; }
};

TEST_F(ShippedLanguageFilesTest, EveryLanguageHasBothFilesAndEveryCode)
{
    Zomiq::LoadLanguageFiles();
    const auto& languages = Zomiq::GetLanguages();
    // These two checks end the test on failure, because the loop below indexes both lists with the
    // same i and a shorter game list would be read past its end.
    ASSERT_EQ(languages.size(), kLanguageCodes.size());
    ASSERT_EQ(Zomiq::GetGameLanguages().size(), kLanguageCodes.size());
    for (std::size_t i = 0; i < languages.size(); ++i) {
        SCOPED_TRACE(kLanguageCodes[i]);
        EXPECT_EQ(languages[i].language.lang_code, kLanguageCodes[i]);
        EXPECT_EQ(Zomiq::GetGameLanguages()[i].language.lang_code, kLanguageCodes[i]);
        std::set<std::string> codes;
        for (const auto& entry : languages[i].language.strings) {
            // insert(...).second is false when the set already holds the code, so a repeat is
            // reported by name. The filled set then serves the search for missing codes.
            EXPECT_TRUE(codes.insert(entry.code).second) << "repeated " << entry.code;
            EXPECT_FALSE(entry.text.empty()) << entry.code;
        }
        for (const auto& code : kCodes)
            EXPECT_TRUE(codes.count(code)) << "missing " << code;
    }
}

} // namespace
