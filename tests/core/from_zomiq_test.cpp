/*
 * Pins the start values of two process-wide settings objects and shows that reset() brings them
 * back after a change. The tests call reset() before reading defaults, since get() hands out one
 * mutable object that earlier code in the process may have altered.
 */
#include "core/from_zomiq.h"

#include <gtest/gtest.h>

#include "core/built_in_keys.h"

namespace {

TEST(FromZomiq, DefaultsHaveTheirDocumentedForms)
{
    FromZomiq::reset();
    const auto& s = FromZomiq::get();
    EXPECT_EQ(s.GameId.size(), 17u);
    EXPECT_EQ(s.GameId.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(s.URL.starts_with("https://"));
    EXPECT_FALSE(s.URL.ends_with("/"));
    EXPECT_EQ(static_cast<int>(s.StatusAlignment), 5);
    // Stops the test here if the size is wrong, because back() on an empty vector is undefined.
    ASSERT_EQ(s.social_Urls.size(), 5u);
    EXPECT_EQ(s.social_Urls.back(), "");
    EXPECT_EQ(s.rate_Urls.size(), 2u);
    ASSERT_EQ(s.IAPPacks.size(), 3u);
    EXPECT_EQ(s.IAPPacks[0].PackName, "com.briscastudio.pelorin.gemA");
    EXPECT_EQ(s.IAPPacks[0].Type, CurrencyKind::Gem);
    EXPECT_EQ(s.IAPPacks[0].Amount, 5);
    EXPECT_EQ(s.IAPPacks[2].Type, CurrencyKind::Coin);
    EXPECT_EQ(s.IAPPacks[2].Amount, 80);
    // The hooks are callable before the app sets them.
    EXPECT_NO_THROW(s.BeforeZomiqStarts());
    EXPECT_NO_THROW(s.IsFirstRun());
    EXPECT_NO_THROW(s.StartLeagueGame(LeagueModel{}));
    EXPECT_NO_THROW(s.OnFriendTouchListener(FriendModel{}));
}

TEST(FromZomiq, ResetUndoesTheGamesChanges)
{
    FromZomiq::get().Version = 99;
    // An emptied hook tests as false, so the check after reset() shows that callables are restored
    // as well as plain numbers.
    FromZomiq::get().IsFirstRun = nullptr;
    FromZomiq::reset();
    EXPECT_EQ(FromZomiq::get().Version, 15);
    EXPECT_TRUE(FromZomiq::get().IsFirstRun);
}

TEST(BuiltInKeys, DefaultsHaveTheirDocumentedForms)
{
    BuiltInKeys::reset();
    const auto& k = BuiltInKeys::get();
    ASSERT_EQ(k.SF.size(), 8u);
    int punctuation = 0;
    for (char c : k.SF) {
        EXPECT_TRUE(c > ' ' && c < 127) << c;
        // std::ispunct is undefined for negative values other than EOF, so the cast matters where
        // char is signed.
        punctuation += std::ispunct(static_cast<unsigned char>(c)) ? 1 : 0;
    }
    EXPECT_EQ(punctuation, 1);
    EXPECT_EQ(k.cipherSalt.size(), 8u);
    ASSERT_EQ(k.SecretKey.size(), 6u);
    for (char c : k.SecretKey)
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(c)));
    EXPECT_TRUE(k.token.empty());
}

} // namespace
