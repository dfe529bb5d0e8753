#include <climits>
#include <functional>
#include <stdexcept>

#include <sqlite3.h>

#include "core/core_fixture.h"
#include "core/score_lists.h"
#include "core/text_list.h"
#include "core/zomiq.h"
#include "engine/services/dates.h"

namespace {

class WalletTest : public CoreTest {
protected:
    std::string stored(std::string_view key) { return SafeVar::GetString(key, "<none>"); }
};

struct CurrencyCase {
    const char* name;
    std::function<bool(int)> add;
    std::function<int()> get;
    std::string confirmedKey;
    std::string deltaKey;
    int ZomiqCore::*duringSync;
};

const std::vector<CurrencyCase>& currencies()
{
    static const std::vector<CurrencyCase> cases = {
        {"coins", [](int a) { return Zomiq::AddCoin(a); }, Zomiq::GetCoin, "ZQCoin_inc", "ZQCoin!",
            &ZomiqCore::coinsAddedDuringSync},
        {"gems", [](int a) { return Zomiq::AddGem(a); }, Zomiq::GetGem, "SAVEDZQDataGem", "ZQGem_inc",
            &ZomiqCore::gemsAddedDuringSync},
        {"umoney", [](int a) { return Zomiq::AddUMoney(a); }, Zomiq::GetUMoney, "SAVEDZQDataUMoney", "ZQUMoney_inc",
            &ZomiqCore::umoneyAddedDuringSync},
        {"tickets", [](int a) { return Zomiq::AddTicket(a); }, Zomiq::GetTicket, "ZQTicket_inc", "ZQTicket!",
            &ZomiqCore::ticketsAddedDuringSync},
    };
    return cases;
}

TEST_F(WalletTest, EachCurrencyAddsToItsDeltaAndListsItOnce)
{
    for (const auto& c : currencies()) {
        SCOPED_TRACE(c.name);
        store.delete_all();
        EXPECT_EQ(c.get(), 0);
        EXPECT_TRUE(c.add(10));
        EXPECT_EQ(c.get(), 10);
        EXPECT_EQ(stored(c.deltaKey), "10");
        EXPECT_EQ(stored("ZQData"), "/" + c.deltaKey);
        EXPECT_TRUE(c.add(4));
        EXPECT_EQ(stored("ZQData"), "/" + c.deltaKey);
        EXPECT_EQ(c.get(), 14);
        SafeVar::SetString(c.confirmedKey, "100");
        EXPECT_EQ(c.get(), 114);
        EXPECT_EQ(stored(c.confirmedKey), "100") << "adding never writes the confirmed part";
    }
}

TEST_F(WalletTest, ABalanceNeverGoesBelowZeroNorLeavesThirtyTwoBits)
{
    struct Step {
        int start;
        int amount;
        bool stored;
        int balance;
    };
    const std::vector<Step> steps = {
        {3, -5, false, 3},
        {5, -5, true, 0},
        {INT_MAX - 1, 1, true, INT_MAX},
        {INT_MAX, 1, false, INT_MAX},
        {0, 0, true, 0},
    };
    for (const auto& c : currencies()) {
        for (const auto& s : steps) {
            SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(s.start) + " by " + std::to_string(s.amount));
            store.delete_all();
            ASSERT_TRUE(c.add(s.start));
            EXPECT_EQ(c.add(s.amount), s.stored);
            EXPECT_EQ(c.get(), s.balance);
        }
    }
}

TEST_F(WalletTest, DecimalConfirmedPartsAreCutTowardZero)
{
    SafeVar::SetString("SAVEDZQDataGem", "12.7");
    SafeVar::SetString("SAVEDZQDataUMoney", "-0.9");
    EXPECT_EQ(Zomiq::GetGem(), 12);
    EXPECT_EQ(Zomiq::GetUMoney(), 0);
}

TEST_F(WalletTest, AmountsAddedWhileASyncFliesAreCounted)
{
    ZomiqCore::get().isSyncing = true;
    for (const auto& c : currencies()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.add(3));
        EXPECT_EQ(c.get(), 3);
        EXPECT_EQ(ZomiqCore::get().*c.duringSync, 3);
    }
    ZomiqCore::get().isSyncing = false;
    EXPECT_TRUE(Zomiq::AddCoin(2));
    EXPECT_EQ(ZomiqCore::get().coinsAddedDuringSync, 3);
}

TEST_F(WalletTest, TheDailyGiftOpensOnEachNewDay)
{
    engine::set_local_clock([] { return *engine::make_local_time(2026, 12, 30, 9, 30); });
    struct Case {
        const char* stored;
        bool available;
    };
    const std::vector<Case> cases = {
        {nullptr, true},
        {"12/29/2026", true},
        {"12/30/2026", false},
        {"01/02/2027", false},
        {"not a date", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "fresh install");
        store.delete_all();
        if (c.stored)
            store.set_string("ZQLastTakenDailyGift", c.stored);
        EXPECT_EQ(Zomiq::IsDailyGiftAvailable(), c.available);
    }
}

TEST_F(WalletTest, GiftsComeFromTheCachedGameRecord)
{
    EXPECT_EQ(Zomiq::GetGift().c0, 0);
    SafeVar::SetString("ZQSAVED_GAME_INFO",
        R"({"game_info":{"id":"3","gift_c0":"50","gift_c1":"2","gift_c2":"x","gift_c3":"1","int_gift_c0":"7"}})");
    const GiftAmounts g = Zomiq::GetGift();
    EXPECT_EQ((std::vector<int>{g.c0, g.c1, g.c2, g.c3}), (std::vector<int>{50, 2, 0, 1}));
    EXPECT_EQ(Zomiq::GetIntroducerGift().c0, 7);
    EXPECT_FALSE(Zomiq::GetLoadedGifts().has_value());
}

TEST_F(WalletTest, GameValuesAreTypedListedAndMarkedUnsynced)
{
    EXPECT_FALSE(Zomiq::SetInt("a/b", 1));
    EXPECT_EQ(stored("ZQData"), "<none>");
    EXPECT_EQ(Zomiq::GetInt("coins", 7), 7);

    EXPECT_TRUE(Zomiq::SetInt("coins", 5));
    SafeVar::SetString("coinsiisSynced", "true");
    EXPECT_TRUE(Zomiq::SetInt("coins", 6));
    EXPECT_EQ(stored("ZQData"), "/coinsi");
    EXPECT_EQ(stored("coinsiisSynced"), "false");
    EXPECT_EQ(Zomiq::GetInt("coins", 0), 6);
    EXPECT_EQ(Zomiq::GetString("coins", "own"), "own");

    EXPECT_TRUE(Zomiq::SetFloat("speed", 1.5f));
    EXPECT_TRUE(Zomiq::SetString("speed", "fast"));
    EXPECT_EQ(stored("ZQData"), "/coinsi/speedf/speeds");
    EXPECT_EQ(Zomiq::GetFloat("speed", 0), 1.5f);
    EXPECT_EQ(Zomiq::GetString("speed", ""), "fast");
}

// A mark this part wrote "false" is not written again while it stands, so whatever else
// changes it, in any way, must be noticed at the next save of its value.
TEST_F(WalletTest, AMarkChangedByAnyoneElseIsWrittenAgainAtTheNextSave)
{
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"another part's protected write", [] { SafeVar::SetString("coinsiisSynced", "true"); }},
        {"a rewrite under the stored factor",
            [&] {
                SafeVarWrites w;
                w.SetStringUnderFactor("coinsiisSynced", "true", store.get_int("coinsiisSynced--FC", 1));
                ASSERT_TRUE(w.store());
            }},
        {"its tag deleted", [&] { store.delete_key("coinsiisSynced--FCM5"); }},
        {"everything deleted", [&] { store.delete_all(); }},
        {"another connection",
            [&] {
                sqlite3* db = nullptr;
                ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &db), SQLITE_OK);
                sqlite3_exec(db, "DELETE FROM prefs WHERE key LIKE 'coinsiisSynced%'", nullptr, nullptr, nullptr);
                sqlite3_close(db);
            }},
        {"a batch that wrote it rolled back",
            [&] {
                SafeVar::SetString("coinsiisSynced", "true");
                try {
                    store.batch([] {
                        Zomiq::SetInt("coins", 3);
                        throw std::runtime_error("stop");
                    });
                } catch (const std::runtime_error&) {
                }
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.delete_all();
        // Marks of other values written meanwhile leave this one's trust as it is.
        store.batch([] {
            for (const char* key : {"coins", "gems", "lives"})
                Zomiq::SetInt(key, 1);
        });
        EXPECT_TRUE(Zomiq::SetInt("coins", 2));
        c.change();
        EXPECT_TRUE(Zomiq::SetInt("coins", 4));
        EXPECT_EQ(stored("coinsiisSynced"), "false");
        EXPECT_EQ(stored("gemsiisSynced"), c.name == std::string("everything deleted") ? "<none>" : "false");
        EXPECT_EQ(Zomiq::GetInt("coins", 0), 4);
    }
    EXPECT_EQ(quit_requests, 0);
}

// The list of values waiting for the sync is kept in memory beside the store; what the store
// holds is the protected text it always was, whoever wrote it last.
TEST_F(WalletTest, TheListOfWaitingValuesStaysTheStoredProtectedText)
{
    // A list stored before, under a factor of its own, reads and grows as stored.
    SafeVar::SetString("ZQData", "/oldi");
    const int factor = store.get_int("ZQData--FC", 0);
    EXPECT_TRUE(Zomiq::SetInt("coins", 1));
    EXPECT_EQ(store.get_int("ZQData--FC", 0), factor);
    EXPECT_EQ(store.get_string("ZQData--FCM5"), SafeVar::string_tag("ZQData", "/oldi/coinsi", factor));

    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        const char* after; // "ZQData" once "speed" is set
    };
    const Case cases[] = {
        {"written by another part", [] { SafeVar::SetString("ZQData", "/xs"); }, "/xs/speedi"},
        {"erased", [&] { store.delete_all(); }, "/speedi"},
        {"several listed in one batch, written as it commits",
            [&] {
                store.batch([] {
                    Zomiq::SetInt("x", 1);
                    Zomiq::SetInt("y", 1);
                    Zomiq::SetInt("x", 2);
                });
            },
            "/oldi/coinsi/xi/yi/speedi"},
        {"a batch that listed a key rolled back",
            [&] {
                try {
                    store.batch([] {
                        Zomiq::SetInt("lost", 1);
                        throw std::runtime_error("stop");
                    });
                } catch (const std::runtime_error&) {
                }
            },
            "/oldi/coinsi/speedi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.delete_all();
        SafeVar::SetString("ZQData", "/oldi");
        EXPECT_TRUE(Zomiq::SetInt("coins", 1));
        c.meanwhile();
        EXPECT_TRUE(Zomiq::SetInt("speed", 2));
        EXPECT_EQ(stored("ZQData"), c.after);
        auto keys = split_list(c.after);
        keys.erase(keys.begin());
        EXPECT_EQ(ZomiqCore::GetPendingSyncKeys(), keys);
    }
    EXPECT_EQ(quit_requests, 0);

    // A list changed behind the app's back still fails its check when it is read.
    store.set_string("ZQData", "/forged");
    PlatformState::get().pendingSyncKeys.forget();
    Zomiq::SetInt("more", 1);
    EXPECT_EQ(quit_requests, 1);
}

TEST_F(WalletTest, AFirstScoreLandsAtOneUnsentAndElevenShown)
{
    ZomiqCore::get().currentLeagueId = 4;
    Zomiq::SetScore(120, "test");
    EXPECT_EQ(stored("ZQUScoreUnSavedTYPES"), "test/");
    EXPECT_EQ(SafeVar::GetInt("ZQUScoreUnSavedtestlastkey", 0), 1);
    EXPECT_EQ(SafeVar::GetInt("ZQUScoreUnSavedtest-1", 0), 120);
    EXPECT_EQ(SafeVar::GetInt("ZQUScoreUnSavedtest-1-league-id", 0), 4);
    EXPECT_EQ(SafeVar::GetInt("ZQUScoreSavedtestlastkey", 0), 11);
    EXPECT_EQ(SafeVar::GetInt("ZQUScoreSavedtest-11", 0), 120);
    EXPECT_EQ(SafeVar::GetInt("ZQUScoreSavedtest-11-league-id", 0), 4);
}

TEST_F(WalletTest, ScoresRiseWithTheIndexAndCarryTheirLeague)
{
    const std::vector<std::pair<int, int>> set = {{50, 1}, {80, 2}, {60, 3}, {60, 4}};
    for (const auto& [score, league] : set) {
        ZomiqCore::get().currentLeagueId = league;
        Zomiq::SetScore(score, "lvl");
    }
    EXPECT_EQ(ScoreLists::All(kUnsentScores, "lvl"),
        (std::vector<ScoreEntry>{{50, 1}, {60, 3}, {60, 4}, {80, 2}}));
}

TEST_F(WalletTest, ScoreUploadsAndBoardsTakeTheBestFirst)
{
    for (int i = 1; i <= 12; ++i)
        Zomiq::SetScore(i * 10, "a");
    Zomiq::SetScore(5, "b");
    ScoreLists::ListType(kUnsentScores, "empty");

    const ScoresModel upload = ScoreLists::BuildScoresModel(10, false);
    ASSERT_EQ(upload.Scores.size(), 3u);
    EXPECT_EQ(upload.Scores[0].type, "a");
    ASSERT_EQ(upload.Scores[0].data.size(), 10u);
    EXPECT_EQ(upload.Scores[0].data.front().key, "0");
    EXPECT_EQ(upload.Scores[0].data.front().value, "120");
    EXPECT_EQ(upload.Scores[0].data.back().key, "9");
    EXPECT_EQ(upload.Scores[0].data.back().value, "30");
    EXPECT_TRUE(upload.Scores[2].data.empty()) << "a listed type without entries goes up empty";

    Zomiq::SetLevel("a");
    const ScoresModel board = Zomiq::GetScores(5);
    ASSERT_EQ(board.Scores.size(), 1u);
    EXPECT_EQ(board.Scores[0].data.size(), 5u);
    EXPECT_EQ(board.Scores[0].data.front().value, "120");
    Zomiq::SetLevel("none");
    EXPECT_TRUE(Zomiq::GetScores(5).Scores.empty());
}

} // namespace
