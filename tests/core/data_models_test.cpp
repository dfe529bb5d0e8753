#include "core/data_models.h"

#include <gtest/gtest.h>

namespace {

using engine::parse_json;
using engine::write_json;

template <class T>
T read(const std::string& text)
{
    auto parsed = parse_json<T>(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? std::move(*parsed) : T{};
}

TEST(DataModels, EmptyObjectsReadAsTheConstructorDefaults)
{
    const auto user = read<UserDataModel>("{}");
    EXPECT_EQ(user.name, "Guest");
    EXPECT_EQ(user.nickname, "Guest");
    EXPECT_EQ(user.last_name, "");
    EXPECT_EQ(user.id, "");

    EXPECT_EQ(read<score>("{}").league_id, "0");

    const auto reward = read<LeagueRewardModel>("{}");
    EXPECT_EQ(reward.user_count, "0");
    EXPECT_EQ(reward.coin + reward.gem + reward.umoney + reward.ticket + reward.text, "");

    const auto envelope = read<Result>("{}");
    EXPECT_FALSE(envelope.data);
    EXPECT_FALSE(read<SavedGameInfoModel>("{}").game_info);
}

TEST(DataModels, MemberNamesAreCaseSensitive)
{
    const auto user = read<UserDataModel>(R"({"nickName":"x","Name":"y","nickname":"kid"})");
    EXPECT_EQ(user.nickname, "kid");
    EXPECT_EQ(user.name, "Guest");
    // Both spellings exist side by side in the data part.
    const auto data = read<MainModel>(R"({"Leagues":[{"id":"1"}],"my_leagues":[{"id":"2"},{"id":"3"}]})");
    EXPECT_EQ(data.Leagues->size(), 1u);
    EXPECT_EQ(data.my_leagues->size(), 2u);
}

TEST(DataModels, AWholeCachedDataPartReadsIntoAWrapper)
{
    MainModel data;
    data.friends = std::vector<FriendModel>{{"1", "Ali", "", "30", ""}, {"2", "Sara", "", "12", ""}};
    data.user_data = UserDataModel{};
    data.Leagues = std::vector<LeagueModel>{LeagueModel{}};
    const std::string cached = write_json(data);

    const auto friends = read<Friends>(cached);
    ASSERT_EQ(friends.friends.size(), 2u);
    EXPECT_EQ(friends.friends[1].NickName, "Sara");
    // A data part without friends still reads as a Friends with an empty list.
    EXPECT_TRUE(read<Friends>(write_json(MainModel{})).friends.empty());
}

TEST(DataModels, WriterFillsAbsentPartsWithDefaults)
{
    GameDataModel entry;
    entry.key = "coins_i";
    entry.value = "7";
    EXPECT_EQ(write_json(entry), R"({"id":"","key":"coins_i","value":"7","date":""})");

    EXPECT_EQ(write_json(IAPModel{"p", CurrencyKind::Coin, 40}), R"({"PackName":"p","Type":0,"Amount":40})");
    EXPECT_EQ(write_json(IAPModel{"p", CurrencyKind::Gem, 5}), R"({"PackName":"p","Type":1,"Amount":5})");

    EXPECT_EQ(write_json(EventsModel{{{"book", 2}}}), R"({"Events":[{"key":"book","value":2.0}]})");

    // An absent record is written as an object of its defaults, in field order.
    const std::string envelope = write_json(Result{"ERROR", "ConnectionError", std::nullopt, "", ""});
    EXPECT_TRUE(envelope.starts_with(R"({"result":"ERROR","msg":"ConnectionError","data":{"Scores":[],"game_data":[],)"))
        << envelope;
    EXPECT_NE(envelope.find(R"("user_data":{"id":"","email":"")"), std::string::npos);
    EXPECT_NE(envelope.find(R"("name":"Guest","last_name":"")"), std::string::npos);
    EXPECT_TRUE(envelope.ends_with(R"("dailyGiftIsTaken":""},"type":"","hash":""})")) << envelope;
}

TEST(DataModels, ReadsAServerAnswer)
{
    const auto answer = read<Result>(R"({"result":"OK","msg":"","type":"","data":{)"
                                     R"("Events_Saved":true,"token":"t0k","messages":3,)"
                                     R"("game_info":{"id":"9","min_version":"3"},)"
                                     R"("Scores":[{"type":[{"type":"level1","score":"30"}]}],)"
                                     R"("game_data":[],"gifts":[{"amount":"5","cr_type":"c2"}]}})");
    ASSERT_TRUE(answer.data);
    const auto& d = *answer.data;
    EXPECT_TRUE(d.Events_Saved);
    EXPECT_EQ(d.token, "t0k");
    EXPECT_EQ(d.messages, 3);
    EXPECT_EQ(d.game_info->min_version, "3");
    EXPECT_EQ((*d.Scores)[0].type[0].score, "30");
    ASSERT_TRUE(d.game_data);
    EXPECT_TRUE(d.game_data->empty()); // present though empty
    EXPECT_FALSE(d.user_data);
    EXPECT_EQ((*d.gifts)[0].cr_type, "c2");
}

TEST(DataModels, LeagueRewardsReadFromTheWrappedRewardsText)
{
    LeagueModel league;
    league.rewards = R"([{"user_count":"1","coin":"50"},{"gem":"2"}])";
    const auto rewards = read<LeagueRewardsModel>(R"({"rewards":)" + league.rewards + "}");
    ASSERT_EQ(rewards.rewards.size(), 2u);
    EXPECT_EQ(rewards.rewards[0].coin, "50");
    EXPECT_EQ(rewards.rewards[1].user_count, "0");
}

TEST(DataModels, PackCurrencyOutsideTheEnumerationKeepsItsDefault)
{
    EXPECT_EQ(read<IAPModel>(R"({"Type":1})").Type, CurrencyKind::Gem);
    EXPECT_EQ(read<IAPModel>(R"({"Type":3})").Type, CurrencyKind::Coin);
}

TEST(DataModels, LanguageFileReads)
{
    const auto file = read<Language_model>(
        R"({"language":{"lang":"English","lang_code":"en","strings":[{"code":"ok","text":"OK"},{"code":"x","text":"a\nb"}]}})");
    EXPECT_EQ(file.language.lang_code, "en");
    ASSERT_EQ(file.language.strings.size(), 2u);
    EXPECT_EQ(file.language.strings[1].text, "a\nb");
}

} // namespace
