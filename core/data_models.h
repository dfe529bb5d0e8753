#pragma once
// The records the platform exchanges with its web server and keeps as cached JSON text in the
// preferences store. Field names are the server's JSON member names, letter for letter; the
// binding rules (lenient reading, every field written in order) are engine/services/json_binding.h.
// Plain data only: the code that sends, receives, caches and shows them lives elsewhere.
//
// Every field is a text unless its type says otherwise: the server sends amounts, prices, scores,
// counts and identifiers as decimal texts, and the readers parse them where they use them.
// Currency suffixes c0, c1, c2, c3 mean coins, gems, umoney, tickets in balances, game gifts and
// league prices; a gift's `cr_type` has codes of its own ("c0" coins, "c1" gems, "c2" tickets).
//
// Where the answer handling needs to tell "absent" from "empty" (the envelope's data part, the
// members of MainModel, a cached game record), the field is a std::optional; it is written in its
// default form when absent.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/shared_records.h"
#include "engine/services/json_binding.h"

// ---- User ----

struct UserDataModel {
    std::string id;
    std::string email;
    std::string phone_number;
    std::string email_active;
    std::string phone_number_active;
    std::string password;
    std::string name = "Guest";
    std::string last_name = "";
    std::string birth_date;
    std::string pic;
    std::string geo_lat;
    std::string geo_long;
    std::string nickname = "Guest";
    std::string last_login;
    std::string generic_state;
    std::string c0; // balances on the server: coins, gems, umoney, tickets
    std::string c1;
    std::string c2;
    std::string c3;
    std::string active;
    std::string balance;
    std::string username_type;
    std::string token;
    ENGINE_JSON_FIELDS(UserDataModel, id, email, phone_number, email_active, phone_number_active,
        password, name, last_name, birth_date, pic, geo_lat, geo_long, nickname, last_login,
        generic_state, c0, c1, c2, c3, active, balance, username_type, token)
};

struct UserInfoSaveModel {
    UserDataModel user_data;
    ENGINE_JSON_FIELDS(UserInfoSaveModel, user_data)
};

// ---- Friends ----

struct FriendModel {
    std::string id;
    std::string NickName;
    std::string birth_date;
    std::string score;
    std::string last_login;
    ENGINE_JSON_FIELDS(FriendModel, id, NickName, birth_date, score, last_login)
};

struct Friends {
    std::vector<FriendModel> friends;
    ENGINE_JSON_FIELDS(Friends, friends)
};

struct FriendsShip {
    std::vector<FriendModel> friend_request;
    ENGINE_JSON_FIELDS(FriendsShip, friend_request)
};

struct SearchFriends {
    std::string id;
    std::string NickName;
    ENGINE_JSON_FIELDS(SearchFriends, id, NickName)
};

// ---- Messages ----

struct MessagesModel {
    std::string user_id;
    std::string name;
    std::string last_name;
    std::string NickName;
    std::string message_id;
    std::string text;
    std::string abstracted; // the short preview the inbox shows
    std::string readed;     // read mark
    std::string created_at;
    ENGINE_JSON_FIELDS(MessagesModel, user_id, name, last_name, NickName, message_id, text,
        abstracted, readed, created_at)
};

struct MessagedPerson {
    std::string id;
    std::string sender_id;
    std::string receiver_id;
    std::string created_at;
    std::string last_login;
    std::string NickName;
    std::string text;
    std::string message;
    ENGINE_JSON_FIELDS(MessagedPerson, id, sender_id, receiver_id, created_at, last_login, NickName,
        text, message)
};

struct SavedMessages {
    std::vector<MessagesModel> My_messages;
    ENGINE_JSON_FIELDS(SavedMessages, My_messages)
};

// ---- Leagues and rewards ----

struct LeagueModel {
    std::string id;
    std::string name;
    std::string start;
    std::string finish;
    std::string level;    // the current level shown on the overview
    std::string data_key; // the game level a league game plays
    std::string des;
    std::string price_c0; // membership price per currency; "0" or empty means none
    std::string price_c1;
    std::string price_c2;
    std::string price_c3;
    std::string gift_c0;
    std::string gift_c1;
    std::string gift_c2;
    std::string gift_c3;
    std::string gift_msg;
    std::string gift_msg2;
    std::string gift_msg3;
    std::string rewards; // a text holding a JSON array of LeagueRewardModel objects
    std::string league_score;
    std::string current_users_count;
    std::string parameters;
    std::string max_level; // total levels
    std::string max_user;  // member limit
    std::string pic;
    std::string created_at;
    int user_joined = 0; // 1 when the user has joined
    std::string active;
    int user_count = 0;
    ENGINE_JSON_FIELDS(LeagueModel, id, name, start, finish, level, data_key, des, price_c0, price_c1,
        price_c2, price_c3, gift_c0, gift_c1, gift_c2, gift_c3, gift_msg, gift_msg2, gift_msg3, rewards,
        league_score, current_users_count, parameters, max_level, max_user, pic, created_at,
        user_joined, active, user_count)
};

struct LeagueRewardModel {
    std::string user_count = "0"; // shown as the reward's title
    std::string coin = "";
    std::string gem = "";
    std::string umoney = "";
    std::string ticket = "";
    std::string text = "";
    ENGINE_JSON_FIELDS(LeagueRewardModel, user_count, coin, gem, umoney, ticket, text)
};

struct LeagueRewardsModel {
    std::vector<LeagueRewardModel> rewards;
    ENGINE_JSON_FIELDS(LeagueRewardsModel, rewards)
};

struct MyLeaguesSaved {
    std::vector<LeagueModel> my_leagues;
    ENGINE_JSON_FIELDS(MyLeaguesSaved, my_leagues)
};

struct AllLeaguesSaved {
    std::vector<LeagueModel> Leagues;
    ENGINE_JSON_FIELDS(AllLeaguesSaved, Leagues)
};

// ---- Scores ----

struct TopScoreModel {
    std::string id;
    std::string NickName;
    std::string score;
    std::string created_at;
    ENGINE_JSON_FIELDS(TopScoreModel, id, NickName, score, created_at)
};

struct TopScore {
    std::vector<TopScoreModel> week;
    std::vector<TopScoreModel> month;
    std::vector<TopScoreModel> total;
    ENGINE_JSON_FIELDS(TopScore, week, month, total)
};

struct TopScoreSaved {
    TopScore TopScores;
    ENGINE_JSON_FIELDS(TopScoreSaved, TopScores)
};

struct RivalsModel {
    std::string id;
    std::string NickName;
    std::string geo_lat;
    std::string geo_long;
    std::string score;
    std::string distance;
    ENGINE_JSON_FIELDS(RivalsModel, id, NickName, geo_lat, geo_long, score, distance)
};

struct GeoRivalsSaved {
    std::vector<RivalsModel> rivals;
    ENGINE_JSON_FIELDS(GeoRivalsSaved, rivals)
};

struct GeoRichestSaved {
    std::vector<RivalsModel> richest;
    ENGINE_JSON_FIELDS(GeoRichestSaved, richest)
};

struct GeoActivesSaved {
    std::vector<RivalsModel> actives;
    ENGINE_JSON_FIELDS(GeoActivesSaved, actives)
};

// One score row of the server's saved scores. The server's own names for this record and the
// next begin with an underscore and a capital, which C++ reserves, so they go without it here;
// the JSON member names are unchanged.
struct ScoresEntryModel {
    std::string id;
    std::string type; // the score type
    std::string score;
    std::string created_at;
    ENGINE_JSON_FIELDS(ScoresEntryModel, id, type, score, created_at)
};

// The server's scores of one score type. The member named "type" holds the rows, not a name.
struct ScoresTypesModel {
    std::vector<ScoresEntryModel> type;
    ENGINE_JSON_FIELDS(ScoresTypesModel, type)
};

// ---- Game information and gifts ----

struct GameInfoModel {
    std::string id;
    std::string name;
    std::string pic;
    std::string des;
    std::string version;
    std::string min_version;  // the lowest app version the server accepts
    std::string download_url; // the app's store page
    std::string xp_value;
    std::string max_c0; // currency caps
    std::string max_c1;
    std::string max_c2;
    std::string gift_c0; // the welcome gift: coins, gems, umoney, tickets
    std::string gift_c1;
    std::string gift_c2;
    std::string gift_c3;
    std::string int_gift_c0; // the introducer's gift, same order
    std::string int_gift_c1;
    std::string int_gift_c2;
    std::string int_gift_c3;
    std::string tags;
    ENGINE_JSON_FIELDS(GameInfoModel, id, name, pic, des, version, min_version, download_url, xp_value,
        max_c0, max_c1, max_c2, gift_c0, gift_c1, gift_c2, gift_c3, int_gift_c0, int_gift_c1,
        int_gift_c2, int_gift_c3, tags)
};

// The cached game record: absent when the cached text holds none.
struct SavedGameInfoModel {
    std::optional<GameInfoModel> game_info;
    ENGINE_JSON_FIELDS(SavedGameInfoModel, game_info)
};

struct SavedMyGames {
    std::vector<GameInfoModel> my_games;
    ENGINE_JSON_FIELDS(SavedMyGames, my_games)
};

// One saved value of the game: key with its type suffix, value as text. Uploads leave `id` and
// `date` empty.
struct GameDataModel {
    std::string id;
    std::string key;
    std::string value;
    std::string date;
    ENGINE_JSON_FIELDS(GameDataModel, id, key, value, date)
};

struct GameSaveModel {
    std::vector<GameDataModel> game_data;
    ENGINE_JSON_FIELDS(GameSaveModel, game_data)
};

struct GiftModel {
    std::string id;
    std::string name;
    std::string amount; // decimal text
    std::string cr_type;
    ENGINE_JSON_FIELDS(GiftModel, id, name, amount, cr_type)
};

struct GiftsModel {
    std::vector<GiftModel> gifts;
    ENGINE_JSON_FIELDS(GiftsModel, gifts)
};

struct Exchange {
    std::string c0;
    std::string c1;
    std::string c2;
    ENGINE_JSON_FIELDS(Exchange, c0, c1, c2)
};

// ---- Advertisements ----

struct Ad {
    std::string id;
    std::string name;
    std::string des;
    std::string pic;
    std::string version;
    std::string download_url;
    ENGINE_JSON_FIELDS(Ad, id, name, des, pic, version, download_url)
};

struct AdsModel {
    std::vector<Ad> Ads;
    ENGINE_JSON_FIELDS(AdsModel, Ads)
};

// ---- In-app packs ----

struct IAPModel {
    std::string PackName; // the store's product identifier
    CurrencyKind Type = CurrencyKind::Coin;
    int Amount = 0;
    ENGINE_JSON_FIELDS(IAPModel, PackName, Type, Amount)
};

// ---- Language files ----

struct Strings {
    std::string code; // the text key
    std::string text;
    ENGINE_JSON_FIELDS(Strings, code, text)
};

struct Language {
    std::string lang;      // the language's name in its own script
    std::string lang_code; // such as "fa"
    std::vector<Strings> strings;
    ENGINE_JSON_FIELDS(Language, lang, lang_code, strings)
};

struct Language_model {
    Language language;
    ENGINE_JSON_FIELDS(Language_model, language)
};

// ---- Counted events and score uploads ----

struct Event {
    std::string key; // the event name
    float value = 0; // the count
    ENGINE_JSON_FIELDS(Event, key, value)
};

struct EventsModel {
    std::vector<Event> Events;
    ENGINE_JSON_FIELDS(EventsModel, Events)
};

struct score {
    std::string key; // the entry's place in the list
    std::string value;
    std::string league_id = "0"; // "0": made in no league
    ENGINE_JSON_FIELDS(score, key, value, league_id)
};

struct Scores {
    std::string type; // the score type
    std::vector<score> data;
    ENGINE_JSON_FIELDS(Scores, type, data)
};

struct ScoresModel {
    std::vector<::Scores> Scores;
    ENGINE_JSON_FIELDS(ScoresModel, Scores)
};

// Nothing fills or reads this one; it keeps the server's shape complete.
struct SaveDataModel {
    std::string key;
    std::string data;
    bool isSaved = false;
    ENGINE_JSON_FIELDS(SaveDataModel, key, data, isSaved)
};

// ---- Envelope ----

// The data part of every answer: one shape for all requests, each answer filling the members of
// its kind. Records and lists are absent unless the answer carries them.
struct MainModel {
    std::optional<std::vector<ScoresTypesModel>> Scores;
    std::optional<std::vector<GameDataModel>> game_data;
    std::optional<std::vector<GameInfoModel>> my_games;
    std::optional<GameInfoModel> game_info;
    std::optional<std::vector<FriendModel>> friends;
    int messages = 0; // number of new messages
    std::optional<std::vector<MessagesModel>> My_messages;
    std::optional<MessagesModel> My_message;
    std::optional<std::vector<FriendModel>> friend_request;
    std::optional<MessagesModel> full_message;
    std::optional<UserDataModel> user_data;
    std::optional<Exchange> exchange;
    std::optional<std::vector<RivalsModel>> rivals;
    std::optional<std::vector<RivalsModel>> richest;
    std::optional<std::vector<RivalsModel>> actives;
    std::optional<std::vector<LeagueModel>> my_leagues;
    std::optional<std::vector<LeagueModel>> Leagues;
    std::optional<std::vector<TopScoreModel>> LeagueTopScores;
    std::optional<std::vector<TopScoreModel>> DependsOnUserScore;
    std::optional<std::vector<LeagueModel>> LeagueHistory;
    std::optional<TopScore> TopScores;
    std::optional<std::vector<MessagedPerson>> senders;
    bool Events_Saved = false; // the server stored the uploaded counted events
    std::string token;
    std::string hash;
    std::string msg_text;
    std::optional<std::vector<::SearchFriends>> SearchFriends;
    std::optional<std::vector<GiftModel>> gifts;
    std::string dailyGiftIsTaken; // "0" while today's gift is still open
    ENGINE_JSON_FIELDS(MainModel, Scores, game_data, my_games, game_info, friends, messages,
        My_messages, My_message, friend_request, full_message, user_data, exchange, rivals, richest,
        actives, my_leagues, Leagues, LeagueTopScores, DependsOnUserScore, LeagueHistory, TopScores,
        senders, Events_Saved, token, hash, msg_text, SearchFriends, gifts, dailyGiftIsTaken)
};

// The envelope of every server answer.
struct Result {
    std::string result; // "OK" or "ERROR"
    std::string msg;    // on "ERROR" the error code or message
    std::optional<MainModel> data;
    std::string type; // the request tag; the transport sets it to the tag of the request sent
    std::string hash;
    ENGINE_JSON_FIELDS(Result, result, msg, data, type, hash)
};

// An answer that came and says "OK"; screens ask it of the latest answer before they read its data.
inline bool answered_ok(const Result* answer) { return answer && answer->result == "OK"; }
inline bool answered_ok(const std::shared_ptr<const Result>& answer) { return answered_ok(answer.get()); }
