/*
 * Exercises ZomiqCore, the shared platform state that is built on the first get() and discarded by
 * reset(). Much of it is read once at that first touch: the cached advertisements, the language
 * resources and the font names, so each test writes its inputs before calling get(), or resets in
 * between. The remaining tests cover the static helpers: hashing, the stored list of keys waiting
 * for sync, erasing the store, and the callback dispatchers. The last one checks the quit request
 * without the fixture.
 */
#include "core/zomiq_core.h"

#include <fstream>

#include "core/core_fixture.h"
#include "core/md5.h"
#include "core/platform_state.h"
#include "engine/services/files.h"

namespace {

class ZomiqCoreTest : public CoreTest {
protected:
    // Takes the path without its extension, as resources are named, and adds ".json". A failed
    // ASSERT leaves only this helper, not the calling test.
    void write_resource(const std::string& path, const std::string& text)
    {
        const auto file = dir / "content" / (path + ".json");
        ASSERT_TRUE(engine::make_folders(file.parent_path()));
        ASSERT_TRUE(engine::write_file_atomic(file, text));
    }
};

// These are the values before copy_settings has run. The copy test further down sees several
// replaced: Version goes from 1 to 15 and MaxShownCoins from 5 to 20.
TEST_F(ZomiqCoreTest, StartsWithItsStartValues)
{
    const auto& core = ZomiqCore::get();
    EXPECT_EQ(core.Version, 1);
    EXPECT_TRUE(core.ShowLogo);
    EXPECT_TRUE(core.DeveloperMode);
    EXPECT_TRUE(core.SaveLogs);
    EXPECT_EQ(core.MaxShownCoins, 5);
    EXPECT_EQ(core.MaxShownTickets, 5);
    EXPECT_FALSE(core.isWalletShown);
    EXPECT_EQ(core.chatPreviousScene, "ZomiqMessagesList");
    EXPECT_EQ(core.scoreCount, 10);
    EXPECT_EQ(core.codeTimerSeconds, 5.0f);
    EXPECT_TRUE(core.leagueBoxHideOnClose);
    EXPECT_FALSE(core.latestResult);
    EXPECT_FALSE(core.pendingOperation);
    EXPECT_FALSE(core.loadedGifts);
    EXPECT_FALSE(core.isInit);
    EXPECT_FALSE(core.offlineFlag);
    EXPECT_TRUE(core.dialogQueue.empty());
    EXPECT_TRUE(core.loadedAds.Ads.empty());
}

TEST_F(ZomiqCoreTest, FirstTouchReadsTheCachedAdvertisements)
{
    // Has to be written before the first get(), which parses the cache while building the state.
    // The unknown "other" member is ignored.
    SafeVar::SetString("ZQSavedAdverstent", R"({"Ads":[{"id":"4","name":"Puzzle"}],"other":1})");
    const auto& ads = ZomiqCore::get().loadedAds.Ads;
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].name, "Puzzle");

    // Read once: a later cache write reaches the state only after a fresh start.
    SafeVar::SetString("ZQSavedAdverstent", R"({"Ads":[]})");
    EXPECT_EQ(ZomiqCore::get().loadedAds.Ads.size(), 1u);
    ZomiqCore::reset();
    EXPECT_TRUE(ZomiqCore::get().loadedAds.Ads.empty());
}

TEST_F(ZomiqCoreTest, BrokenOrTamperedAdvertisementCacheStillStarts)
{
    SafeVar::SetString("ZQSavedAdverstent", "not json");
    // Text that does not parse counts as an empty list and asks for no quit, unlike the altered
    // value below.
    EXPECT_TRUE(ZomiqCore::get().loadedAds.Ads.empty());
    EXPECT_EQ(quit_requests, 0);

    ZomiqCore::reset();
    SafeVar::SetString("ZQSavedAdverstent", R"({"Ads":[{"id":"1"}]})");
    // Writes past SafeVar, so the check data SetString stored still belongs to id "1". The read
    // notices the mismatch, asks for a quit and counts an event, but still hands out the stored
    // list with id "2".
    store.set_string("ZQSavedAdverstent", R"({"Ads":[{"id":"2"}]})");
    EXPECT_EQ(ZomiqCore::get().loadedAds.Ads.at(0).id, "2");
    EXPECT_EQ(quit_requests, 1);
    EXPECT_EQ(counted("SafeErrOnZQSavedAdverstent"), 1);
}

TEST_F(ZomiqCoreTest, StartsWithoutAStore)
{
    // SafeVar throws when there is no store, so start-up has to do without the cache read in this
    // case.
    CoreServices::get().prefs = nullptr;
    EXPECT_TRUE(ZomiqCore::get().loadedAds.Ads.empty());
}

TEST_F(ZomiqCoreTest, LoadsTheLanguageResourcesThatExist)
{
    write_resource("ZomiqLangs/lang_en", R"({"language":{"lang_code":"en"}})");
    write_resource("ZomiqGameLangs/lang_en", R"({"language":{"lang_code":"en","strings":[]}})");
    write_resource("ZomiqLangs/lang_fa", R"({"language":{"lang_code":"fa"}})");
    const auto& files = ZomiqCore::get().languageFiles;
    // Ends the test if the text is absent, since the next line dereferences it. The slots follow
    // kLanguageCodes: 0 is "en" and 1 is "fa".
    ASSERT_TRUE(files[0].platform);
    EXPECT_EQ(*files[0].platform, R"({"language":{"lang_code":"en"}})");
    EXPECT_TRUE(files[0].game);
    EXPECT_TRUE(files[1].platform);
    // A platform file without its game file leaves just the game half empty.
    EXPECT_FALSE(files[1].game);
    for (std::size_t i = 2; i < files.size(); ++i)
        EXPECT_FALSE(files[i].platform || files[i].game) << kLanguageCodes[i];
}

TEST_F(ZomiqCoreTest, FontNamesFollowTheSettingsAtFirstTouch)
{
    EXPECT_EQ(ZomiqCore::get().arabicScriptFont, "Fonts/iransans");
    EXPECT_EQ(ZomiqCore::get().latinFont, "Arial.ttf");

    // The names are worked out at the first touch, so the settings must change between the reset
    // and the next get(). A configured name gets the "Fonts/" prefix, while the default Latin name
    // is the bare "Arial.ttf".
    ZomiqCore::reset();
    FromZomiq::get().arabicFont = "naskh";
    FromZomiq::get().englishFont = "dejavu";
    EXPECT_EQ(ZomiqCore::get().arabicScriptFont, "Fonts/naskh");
    EXPECT_EQ(ZomiqCore::get().latinFont, "Fonts/dejavu");
}

TEST_F(ZomiqCoreTest, CopySettingsTakesTheGamesValues)
{
    auto& settings = FromZomiq::get();
    settings.LeaderBoardNextScene = "Shop";
    auto& core = ZomiqCore::get();
    // The copy overwrites what was set earlier: the game's "Shop" wins.
    core.LeaderBoardNextScene = "set before start-up";
    core.copy_settings(settings);
    EXPECT_EQ(core.LeaderBoardNextScene, "Shop");
    EXPECT_EQ(core.Version, 15);
    EXPECT_FALSE(core.DeveloperMode);
    EXPECT_EQ(core.MaxShownCoins, 20);
    EXPECT_TRUE(core.isWalletShown);
    EXPECT_EQ(core.StatusAlignment, StatusAlignmentKind::BottomLeft);
    EXPECT_EQ(core.IAPPacks.size(), 3u);
    EXPECT_EQ(core.rate_Urls, settings.rate_Urls);
    EXPECT_EQ(core.URL, settings.URL);
}

// Md5Hex turns each non-ASCII 16-bit unit into "?" before hashing, while Md5Sum hashes the bytes
// as they are. So "a", a two-byte character and "b" give the MD5 of "a?b" from the first, and a
// digest of their own from the second.
TEST_F(ZomiqCoreTest, Md5HexHashesAsciiBytesAndMd5SumUtf8)
{
    struct Case {
        std::string text;
        std::string hex; // Md5Hex
        std::string sum; // Md5Sum
    };
    const std::string q = "d1457b72c3fb323a2671125aef3eab5d";  // MD5 of "?"
    const std::string qq = "ea03fcb8c47822bce772cf6c07d0ebbb"; // MD5 of "??"
    // Some literals are split before a "b" because a hex escape takes in every hex digit that
    // follows: "\x80b" would be read as one escape.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "900150983cd24fb0d6963f7d28e17f72"},
        {"\xc3\xa9", q, "66ddcd97cfdeabb2f6fb8a999b4bc76f"},   // one two-byte character
        {"\xff", q, MD5::Md5Sum("\xff")},                         // a byte that is not UTF-8
        // Characters beyond 16 bits are two 16-bit units, so two "?": an emoji, a Deseret letter.
        {"\xf0\x9f\x98\x80", qq, MD5::Md5Sum("\xf0\x9f\x98\x80")},
        {"a\xf0\x90\x90\x80" "b", MD5::Md5Sum("a??b"), MD5::Md5Sum("a\xf0\x90\x90\x80" "b")},
        {"\xf0\x9f\x98\x80\xc3\xa9", MD5::Md5Sum("???"), MD5::Md5Sum("\xf0\x9f\x98\x80\xc3\xa9")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZomiqCore::Md5Hex(c.text), c.hex);
        EXPECT_EQ(MD5::Md5Sum(c.text), c.sum);
    }
    // Texts that differ only in which non-ASCII characters they hold sign alike.
    EXPECT_EQ(ZomiqCore::Md5Hex("a\xc3\xa9" "b\xd8\xb3"), ZomiqCore::Md5Hex("a\xc3\xbc" "b\xe4\xb8\xad"));
    EXPECT_EQ(ZomiqCore::Md5Hex("a\xc3\xa9" "b"), MD5::Md5Sum("a?b"));
    EXPECT_NE(MD5::Md5Sum("a\xc3\xa9"), MD5::Md5Sum("a\xc3\xbc"));
    EXPECT_EQ(ZomiqCore::HashPassword("Secret1"), ZomiqCore::Md5Hex("Secret1"));
}

// Each byte must print as two digits. The digest of the empty text contains the bytes 00 and 04,
// and dropping their leading zeros would make it shorter than 32.
TEST_F(ZomiqCoreTest, Md5SumIsAlways32LowerHexDigits)
{
    for (const char* text : {"", "a", "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85", "long text long text long text"}) {
        const auto sum = MD5::Md5Sum(text);
        ASSERT_EQ(sum.size(), 32u);
        EXPECT_EQ(sum.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
}

TEST_F(ZomiqCoreTest, PendingSyncKeysSplitTheStoredList)
{
    struct Case {
        const char* stored; // nullptr: never written
        std::vector<std::string> keys;
    };
    // Every key is stored with a slash before it, so "/a//b" holds three keys, the middle one
    // empty. An empty list and one never written both give no keys.
    const Case cases[] = {
        {nullptr, {}},
        {"", {}},
        {"/level_i/name_s", {"level_i", "name_s"}},
        {"/a//b", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        // Clears the previous case, so that the nullptr row really finds nothing stored. A list
        // remembered from the case before must not be served either.
        store.delete_all();
        if (c.stored)
            SafeVar::SetString("ZQData", c.stored);
        EXPECT_EQ(ZomiqCore::GetPendingSyncKeys(), c.keys) << (c.stored ? c.stored : "(none)");
    }
    EXPECT_EQ(quit_requests, 0);
}

// A key is listed once, whether the list was read from the store or grew here: keys that only
// share a beginning or an end with a listed one are keys of their own.
TEST_F(ZomiqCoreTest, PendingSyncKeysListEachKeyOnce)
{
    SafeVar::SetString("ZQData", "/a//b");
    // Brings the stored list in first, so the keys below are compared with entries that were read
    // as well as with entries added here.
    ZomiqCore::GetPendingSyncKeys();
    for (const char* key : {"a", "b", "ab", "a", "b", "", "ba", "ab"})
        ZomiqCore::ListPendingSyncKey(key);
    // Of the eight keys listed, "a", "b" and "" were already stored, and "ab" and "ba" are new.
    // They are appended in the order first seen; the second "ab" changes nothing.
    EXPECT_EQ(ZomiqCore::GetPendingSyncKeys(), (std::vector<std::string>{"a", "", "b", "ab", "ba"}));

    std::vector<std::string> expected = ZomiqCore::GetPendingSyncKeys();
    // The second round repeats the same 3000 keys and must add none, which leaves 5 + 3000 = 3005.
    for (int round = 0; round < 2; ++round)
        store.batch([&] {
            for (int i = 0; i < 3000; ++i)
                ZomiqCore::ListPendingSyncKey("value" + std::to_string(i) + "i");
        });
    for (int i = 0; i < 3000; ++i)
        expected.push_back("value" + std::to_string(i) + "i");
    EXPECT_EQ(ZomiqCore::GetPendingSyncKeys(), expected);

    // Read again from the store, as after another writer: still no key twice.
    PlatformState::get().pendingSyncKeys.forget();
    // With the remembered list forgotten, the check for repeats has to work from the stored text
    // again. One key is the last entry and the other lies near the front.
    ZomiqCore::ListPendingSyncKey("value2999i");
    ZomiqCore::ListPendingSyncKey("b");
    EXPECT_EQ(ZomiqCore::GetPendingSyncKeys(), expected);
    EXPECT_EQ(quit_requests, 0);
}

TEST_F(ZomiqCoreTest, DeleteAllPrefsErasesEveryKey)
{
    SafeVar::SetInt("ZQCoin", 10);
    store.set_string("GameOwnKey", "x");
    EventCountQueue::AddEventCount("e", 1);
    // Erases the whole store, not just the platform's part: the two "--" keys that go with ZQCoin,
    // the game's own key written past SafeVar, and the event count with its list of names.
    ZomiqCore::DeleteAllPrefs();
    for (const char* key : {"ZQCoin", "ZQCoin--FC", "ZQCoin--FCM5", "GameOwnKey", "e", "ZQSavedEventsKey"})
        EXPECT_FALSE(store.has_key(key)) << key;
}

TEST_F(ZomiqCoreTest, DispatchersRunOnlyTheCallbackGiven)
{
    int success = 0;
    int fail = 0;
    std::vector<bool> syncs;
    std::string text;
    int dialog = 0;
    // Counters are compared after the fail dispatch and again after the success dispatch, so a
    // dispatcher that ran the wrong callback would show in either one.
    ZomiqCore::InvokeFailCallback([&] { ++fail; });
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(success, 0);
    ZomiqCore::InvokeSuccessCallback([&] { ++success; });
    ZomiqCore::InvokeSyncCallback([&](bool ok) { syncs.push_back(ok); }, false);
    ZomiqCore::InvokeSyncCallback([&](bool ok) { syncs.push_back(ok); }, true);
    ZomiqCore::InvokeTextCallback([&](const std::string& t) { text = t; }, "answer");
    ZomiqCore::InvokeDialogCallback([&] { ++dialog; });
    EXPECT_EQ(success, 1);
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(syncs, (std::vector<bool>{false, true}));
    EXPECT_EQ(text, "answer");
    EXPECT_EQ(dialog, 1);

    // Empty callbacks are skipped without a word.
    EXPECT_NO_THROW(ZomiqCore::InvokeSuccessCallback({}));
    // {} and nullptr both make an empty callback. The dispatchers must test for that, because
    // calling an empty std::function throws.
    EXPECT_NO_THROW(ZomiqCore::InvokeFailCallback(nullptr));
    EXPECT_NO_THROW(ZomiqCore::InvokeSyncCallback({}, true));
    EXPECT_NO_THROW(ZomiqCore::InvokeTextCallback({}, "x"));
    EXPECT_NO_THROW(ZomiqCore::InvokeDialogCallback({}));
    // What a callback throws reaches the caller.
    EXPECT_THROW(ZomiqCore::InvokeSuccessCallback([] { throw std::runtime_error("boom"); }), std::runtime_error);
}

TEST_F(ZomiqCoreTest, UsingTheStoreBeforeItIsSetIsAProgrammingError)
{
    CoreServices::get().prefs = nullptr;
    // A missing store is an error here, not a reason to return the default 0.
    EXPECT_THROW(SafeVar::GetInt("k", 0), std::logic_error);
    EXPECT_THROW(ZomiqCore::DeleteAllPrefs(), std::logic_error);
}

// Uses no fixture, so it resets the platform state itself. The reset at the end matters because
// the quit handler refers to the local variable asked.
TEST(CoreServices, QuitRequestReachesTheRunningEngineWhenNoHandlerIsSet)
{
    ResetPlatformState();
    EXPECT_NO_THROW(request_app_quit()); // no engine, no handler: only logged
    int asked = 0;
    CoreServices::get().quit = [&] { ++asked; };
    request_app_quit();
    EXPECT_EQ(asked, 1);
    ResetPlatformState();
}

} // namespace
