/*
 * Plays the scene of link tiles: a social and a rating list whose tiles appear one after another,
 * open a link when tapped and pay their reward once, seven seconds later. Tests tap through the
 * controller, let time run and then compare the recorded links, the wallet and the stored key that
 * marks a tile as paid. That key outlasts the scene, while a running wait ends with it. Settings
 * and keys must be in place before the scene opens, because the tiles are built from them.
 */
#include "extras/social_media_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/safe_var.h"
#include "core/zomiq_core.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "reward_screens_fixture.h"

namespace {

// A tap on a tile of one of the two lists.
struct Tap {
    bool rate;
    int index;
    // Social taps sort before rating taps, then by index. Sorting and stepping through the
    // permutations both need this order.
    bool operator<(const Tap& o) const { return rate != o.rate ? rate < o.rate : index < o.index; }
    bool operator==(const Tap& o) const = default;
};

class SocialMediaTest : public RewardScreensTest {
protected:
    SocialMediaUI& ui() { return controller<SocialMediaUI>(); }
    // Opens the scene and lets every tile appear.
    void open_all()
    {
        open("ZomiqSocialMedia");
        // One second is enough for the default lists, whose last tile shows after about 0.3 s.
        // Longer lists need more time.
        run_for(1);
    }
    void tap(const Tap& t)
    {
        if (t.rate)
            ui().OpenRate(t.index);
        else
            ui().OpenSocial(t.index);
    }
    // Any name other than "RateTiles" counts as the social list.
    static bool rates(const char* grid) { return std::string(grid) == "RateTiles"; }
    std::size_t tiles(const char* grid) { return ui().shownTiles(rates(grid)); }
    std::string tile_text(const char* grid, std::size_t i, const char* part)
    {
        engine::Object* tile = ui().tileObject(rates(grid), i);
        return tile->find_child(std::string("Prizes/") + part)->get_component<engine::Text>()->text_utf8();
    }
    // 0 when the key was never stored, 1 once the tile has paid.
    int paid_key(const std::string& key) { return Zomiq::GetInt(key, 0); }
};

TEST_F(SocialMediaTest, TheDefaultSettingsShowFourSocialAndTwoRatingTilesWithTheirRewards)
{
    open_all();
    ASSERT_EQ(tiles("SocialTiles"), 4u);
    ASSERT_EQ(tiles("RateTiles"), 2u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tile_text("SocialTiles", i, "Coins"), "10");
        EXPECT_EQ(tile_text("SocialTiles", i, "Gems"), "10");
    }
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(tile_text("RateTiles", i, "Coins"), "1");
        EXPECT_EQ(tile_text("RateTiles", i, "Gems"), "1");
    }
    EXPECT_EQ(ui().rateBtns[0].ItemTitle, "CafeBazar");
    EXPECT_EQ(ui().rateBtns[1].ItemTitle, "GooglePlay");
    EXPECT_EQ(ui().socialBtns[2].ItemImage, ui().SocialSprites[2]);
}

TEST_F(SocialMediaTest, TheFirstTileOfEachListShowsAtOnceAndTheOthersFollowAtTheirPace)
{
    struct Case {
        // Seconds since the first tiles showed. A social tile follows every 0.1 s and a rating
        // tile every 0.2 s, so at 0.21 s there are 3 and 2. The last row shows that nothing comes
        // after the lists are complete.
        double at;
        std::size_t social, rate;
    } cases[] = {{0, 1, 1}, {0.11, 2, 1}, {0.21, 3, 2}, {0.31, 4, 2}, {0.6, 4, 2}};
    // Loaded directly and stepped once by 0.01 s, so that the count starts when the first tiles
    // appear.
    engine_->load_scene("ZomiqSocialMedia");
    engine_->step(0.01);
    double now = 0;
    for (const Case& c : cases) {
        // The times in the table are absolute, so only the difference is run: from 0.11 to 0.21
        // that is 0.1 s.
        run_for(c.at - now, 0.01);
        now = c.at;
        EXPECT_EQ(tiles("SocialTiles"), c.social) << c.at;
        EXPECT_EQ(tiles("RateTiles"), c.rate) << c.at;
    }
}

TEST_F(SocialMediaTest, ATapOpensTheLinkAtOnceAndPaysSevenSecondsLaterOnce)
{
    open_all();
    const int coins = Zomiq::GetCoin(), gems = Zomiq::GetGem();
    ui().OpenSocial(1);
    // Checked before any time passes: the link opens within the call, and only the payment waits.
    EXPECT_EQ(links, (std::vector<std::string>{ZomiqCore::get().social_Urls[1]}));
    EXPECT_TRUE(ui().social_pending(1));
    // 6.9 s is just short of the wait and the 0.2 s below takes it to 7.1 s, which pins the
    // payment to about the seventh second.
    run_for(6.9);
    EXPECT_EQ(Zomiq::GetCoin(), coins);
    run_for(0.2);
    EXPECT_EQ(Zomiq::GetCoin() - coins, 10);
    EXPECT_EQ(Zomiq::GetGem() - gems, 10);
    EXPECT_EQ(paid_key("SCTelegram"), 1);
    EXPECT_FALSE(ui().social_pending(1));
    // Paid: later taps, in this visit or the next, only open the link.
    ui().OpenSocial(1);
    open_all();
    ui().OpenSocial(1);
    run_for(8);
    EXPECT_EQ(Zomiq::GetCoin() - coins, 10);
    EXPECT_EQ(links.size(), 3u);
}

TEST_F(SocialMediaTest, TapsInEveryOrderPayEachTappedTileOnceWithItsOwnRewards)
{
    // Two taps on one social tile, one on another and one on a rating tile, 2 s apart, so
    // every wait overlaps the others.
    std::vector<Tap> taps = {{false, 0}, {false, 0}, {false, 3}, {true, 1}};
    // std::next_permutation() ends after the highest order, so the list must start sorted for all
    // to be seen. The two equal taps count as one arrangement: 4! / 2! = 12 orders.
    std::sort(taps.begin(), taps.end());
    int orders = 0;
    do {
        SCOPED_TRACE(::testing::PrintToString(orders));
        for (const char* key : {"SCInstagram", "SCTwitter", "GRGooglePlay"})
            (void)Zomiq::SetInt(key, 0);
        // Opened again after the keys are cleared, so the tiles paid in the previous round count
        // as unpaid.
        open_all();
        links.clear();
        const int coins = Zomiq::GetCoin(), gems = Zomiq::GetGem();
        for (const Tap& t : taps) {
            tap(t);
            run_for(2, 0.1);
        }
        // The taps fall at 0, 2, 4 and 6 s and the loop ends at 8 s. Running to 15 s covers the
        // last wait, which ends at 13 s.
        run_for(7, 0.1);
        // Two social tiles at 10 and one rating tile at 1. The second tap on tile 0 adds nothing.
        EXPECT_EQ(Zomiq::GetCoin() - coins, 10 + 10 + 1);
        EXPECT_EQ(Zomiq::GetGem() - gems, 10 + 10 + 1);
        EXPECT_EQ(paid_key("SCInstagram"), 1);
        EXPECT_EQ(paid_key("SCTwitter"), 1);
        EXPECT_EQ(paid_key("GRGooglePlay"), 1);
        EXPECT_EQ(paid_key("SCTelegram"), 0);
        EXPECT_EQ(paid_key("GRCafeBazar"), 0);
        // A tap on a waiting tile still opens its link, so all four taps are recorded.
        EXPECT_EQ(links.size(), taps.size());
        ++orders;
    } while (std::next_permutation(taps.begin(), taps.end()));
}

TEST_F(SocialMediaTest, ASecondTapOnAPendingTileStartsNoSecondWait)
{
    open_all();
    const int coins = Zomiq::GetCoin();
    ui().OpenSocial(0);
    run_for(3);
    ui().OpenSocial(0);
    // 3 + 4.1 = 7.1 s after the first tap, so its payment is in. A wait begun by the second tap
    // would end at 10 s, within the 4 s run below.
    run_for(4.1);
    EXPECT_EQ(Zomiq::GetCoin() - coins, 10);
    // The key is cleared behind the screen's back: only a wait started by the second tap
    // could pay again.
    (void)Zomiq::SetInt("SCInstagram", 0);
    run_for(4);
    EXPECT_EQ(Zomiq::GetCoin() - coins, 10);
}

TEST_F(SocialMediaTest, TapsAndPaymentsOutsideTheListsChangeNothing)
{
    open_all();
    const int coins = Zomiq::GetCoin();
    // -1 lies before both lists, 4 is one past the last social tile, and 99 is far outside. The
    // grant methods are called as well, since they skip the wait and must check the index
    // themselves.
    for (int index : {-1, 4, 99}) {
        ui().OpenSocial(index);
        ui().OpenRate(index);
        ui().GrantSocialReward(index);
        ui().GrantRateReward(index);
    }
    run_for(8);
    EXPECT_EQ(Zomiq::GetCoin(), coins);
    EXPECT_TRUE(links.empty());
    EXPECT_TRUE(logged_containing("a link tile tap names no tile: 99"));
}

TEST_F(SocialMediaTest, LeavingWithinTheWaitPaysNothingAndALaterVisitPaysAfterANewTap)
{
    open_all();
    const int coins = Zomiq::GetCoin();
    ui().OpenRate(0);
    run_for(5);
    open("start");
    // Passes the seventh second in another scene, where the wait no longer exists. The key stays
    // 0, so the reward can still be earned.
    run_for(5);
    EXPECT_EQ(Zomiq::GetCoin(), coins);
    EXPECT_EQ(paid_key("GRCafeBazar"), 0);
    open_all();
    ui().OpenRate(0);
    run_for(7.1);
    EXPECT_EQ(Zomiq::GetCoin() - coins, 1);
    EXPECT_EQ(paid_key("GRCafeBazar"), 1);
}

TEST_F(SocialMediaTest, ATileAlreadyPaidOnAnEarlierDayOnlyOpensItsLink)
{
    (void)Zomiq::SetInt("SCFacebook", 1);
    open_all();
    EXPECT_TRUE(ui().socialBtns[2].isItemUsed);
    const int coins = Zomiq::GetCoin();
    ui().OpenSocial(2);
    // The link opens, but a paid tile starts no wait.
    EXPECT_FALSE(ui().social_pending(2));
    run_for(8);
    EXPECT_EQ(Zomiq::GetCoin(), coins);
    EXPECT_EQ(links.size(), 1u);
}

TEST_F(SocialMediaTest, AnEmptyLinkMakesNoTileAndTheNextKeepsThePictureAndTitleOfItsPosition)
{
    // The empty second entry is skipped, so list index 1 is the third setting. Its title, picture
    // and stored key must go by the position in the settings, or the reward would be booked to the
    // wrong tile.
    ZomiqCore::get().social_Urls = {"https://social.example/a", "", "https://social.example/c"};
    open_all();
    ASSERT_EQ(ui().socialBtns.size(), 2u);
    EXPECT_EQ(ui().socialBtns[1].url, "https://social.example/c");
    EXPECT_EQ(ui().socialBtns[1].ItemTitle, "Facebook");
    EXPECT_EQ(ui().socialBtns[1].ItemImage, ui().SocialSprites[2]);
    ui().OpenSocial(1);
    run_for(7.1);
    EXPECT_EQ(paid_key("SCFacebook"), 1);
}

TEST_F(SocialMediaTest, ATileWhoseLinkIsRefusedOpensNothingAndEarnsNothing)
{
    ZomiqCore::get().social_Urls = {"javascript:alert(1)", "https://social.example/b"};
    open_all();
    const int coins = Zomiq::GetCoin();
    // The refused link still has its tile, but a tap on it starts no wait, so there is nothing to
    // pay later.
    ui().OpenSocial(0);
    EXPECT_FALSE(ui().social_pending(0));
    run_for(8);
    EXPECT_EQ(Zomiq::GetCoin(), coins);
    EXPECT_TRUE(links.empty());
    EXPECT_TRUE(logged_containing("Link refused: \"javascript:alert(1)\""));
}

} // namespace

// Many links: only the lines of tiles in view exist, and a tile far down opens its own link.
TEST_F(SocialMediaTest, ManyLinksBuildOnlyTheLinesInViewAndAFarTileOpensItsOwnLink)
{
    std::vector<std::string> many;
    for (int i = 0; i < 200; ++i)
        many.push_back("https://social.example/" + std::to_string(i));
    ZomiqCore::get().social_Urls = many;
    open("ZomiqSocialMedia");
    // At 0.1 s per tile the 200th shows after 19.9 s, so 21 s lets them all appear.
    run_for(21, 0.1);
    ASSERT_EQ(tiles("SocialTiles"), 200u);
    engine::ScrollList& list = *ui().tileList;
    // The 200 social tiles stand in pairs and take 100 of the 103 lines.
    EXPECT_EQ(list.row_count(), 2u + 100u + 1u);
    EXPECT_LT(list.built_row_count(), 14u);
    // Near the end of the list, where the line with tile 199 gets built.
    list.scroll_to(100);
    run_for(0.1, 0.1);
    EXPECT_LT(list.built_row_count(), 14u);
    engine::Object* far = ui().tileObject(false, 199);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(tile_text("SocialTiles", 199, "Coins"), "10");
    // Clicks the button itself instead of calling OpenSocial(), which shows that a tile built late
    // is bound to its own index.
    far->get_component<engine::Button>()->click();
    EXPECT_EQ(links, std::vector<std::string>{"https://social.example/199"});
    EXPECT_TRUE(ui().social_pending(199));
}
