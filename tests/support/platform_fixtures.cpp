/*
 * Builds JSON records from small row builders, wraps them in envelopes and registers them on a
 * FakeServer by path. The answer lists are plain data made first, and the serve functions turn
 * each entry into a 200 reply. Sync differs: its envelope is turned into text once and then tagged
 * with a hash over that text and the secret, so any edit has to come before the tagging. Only the
 * wallet's sync handler keeps state from one request to the next.
 */
#include "support/platform_fixtures.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "core/zomiq_core.h"
#include "engine/services/json_binding.h"

namespace test_support {

namespace {

using json = nlohmann::ordered_json;

// People differ only in id, nickname and score; both dates are the same for everyone, so nothing
// can be told apart by them.
json person(std::string_view id, std::string_view nick, std::string_view score)
{
    return json{{"id", id}, {"NickName", nick}, {"birth_date", "2015-04-02"}, {"score", score}, {"last_login", "2026-12-29"}};
}

// `joined` and user_count are JSON numbers while the other amounts are strings, so code that reads
// a league meets both forms. `joined` is 1 for a league the user is in and 0 for one still open to
// join.
json league(std::string_view id, std::string_view name, int joined)
{
    return json{{"id", id}, {"name", name}, {"start", "2026-12-01"}, {"finish", "2027-01-31"}, {"level", "2"},
        {"data_key", "book-1"}, {"des", "Read and play"}, {"price_c0", "20"}, {"price_c1", "0"}, {"price_c2", "0"},
        {"price_c3", "0"}, {"gift_c0", "100"}, {"gift_c1", "2"}, {"max_level", "5"}, {"max_user", "50"},
        {"user_joined", joined}, {"user_count", 12}};
}

json score_row(std::string_view id, std::string_view nick, std::string_view score)
{
    return json{{"id", id}, {"NickName", nick}, {"score", score}, {"created_at", "2026-12-20"}};
}

json message(std::string_view id, std::string_view from, std::string_view text)
{
    // The preview is the first 12 bytes of the text: "Shall we read the fox story?" gives "Shall
    // we rea". A shorter text is kept whole.
    return json{{"user_id", "7"}, {"NickName", from}, {"message_id", id}, {"text", text}, {"abstracted", text.substr(0, 12)},
        {"readed", "0"}, {"created_at", "2026-12-28"}};
}

std::string picture_bytes()
{
    // Binary mode keeps the image bytes unchanged. A picture that cannot be opened gives an empty
    // string, not an exception.
    std::ifstream in(std::string(STORYBOOK_CONTENT_DIR) + "/pictures/placeholder.png", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

std::string ok_envelope(const json& data)
{
    // The ordered JSON type writes the keys in the order listed here. With the default argument,
    // data is an empty object and not null.
    return engine::dump_json(json{{"result", "OK"}, {"msg", ""}, {"data", data}});
}

std::string error_envelope(std::string_view code) { return engine::dump_json(json{{"result", "ERROR"}, {"msg", code}}); }

std::string tagged_sync_answer(const std::string& envelope, std::string_view secret)
{
    // The hash covers the exact bytes of the envelope, so the same string must be hashed and sent;
    // parsing and dumping it again could change the bytes and break the tag. The JSON starts at
    // offset 10.
    return ZomiqCore::Md5Hex(envelope + std::string(secret)).substr(0, 10) + envelope;
}

FakeReply http_error(int status, std::string body) { return FakeReply{status, std::move(body), "text/html"}; }

FakeReply delayed(std::string body, std::chrono::milliseconds delay)
{
    return FakeReply{200, std::move(body), "application/json", delay};
}

FakeReply closed_abruptly(std::string body)
{
    // Status and content type look like a success and the delay is left empty, so only the way the
    // connection ends sets this reply apart.
    return FakeReply{200, std::move(body), "application/json", {}, ReplyEnd::CloseAbruptly};
}

json fixture_user_data()
{
    // c0, c1 and c2 match the coins, gems and umoney that the wallet in serve_fixture_wallet
    // starts with; change them together.
    return json{{"id", FixtureUser::id}, {"name", "Mina"}, {"nickname", FixtureUser::nickname}, {"c0", "250"},
        {"c1", "12"}, {"c2", "3"}, {"c3", "4"}, {"active", "1"}, {"password", "never-shown"}, {"token", FixtureUser::token}};
}

json fixture_game_info()
{
    return json{{"id", "3"}, {"name", "Storybook"}, {"version", "15"}, {"min_version", "1"},
        {"download_url", "https://store.example.com/app/storybook"}, {"max_c0", "100000"}, {"max_c1", "5000"},
        {"max_c2", "500"}};
}

json fixture_friends()
{
    return json::array({person("7", "Sara", "120"), person("9", "Omid", "95")});
}

std::string fixture_sync_envelope()
{
    // Used in two ways: fixture_answers tags this text as it is, and the wallet handler parses it
    // back and replaces parts of its data. The keys that handler writes to are gifts, user_data
    // and game_data.
    return ok_envelope(json{{"game_info", fixture_game_info()}, {"user_data", fixture_user_data()},
        {"gifts", json::array({json{{"id", "1"}, {"name", "daily"}, {"amount", "5"}, {"cr_type", "c0"}}})},
        {"game_data", json::array()}, {"token", FixtureUser::token}, {"Scores", json::array()}, {"Events_Saved", true},
        {"messages", 1}, {"dailyGiftIsTaken", "0"}});
}

json fixture_wheel_gifts(int amount)
{
    // Starting from an array makes each braced list below one object element. The ids run from "1"
    // to "10", and every slice has the same amount, so a test knows the prize whichever slice
    // wins.
    json gifts = json::array();
    for (int i = 0; i < 10; ++i)
        gifts.push_back({{"id", std::to_string(i + 1)}, {"name", "daily"}, {"amount", std::to_string(amount)}, {"cr_type", "c0"}});
    return gifts;
}

std::vector<FixtureAnswer> fixture_answers(std::string_view secret)
{
    // Each table is sorted from the highest score down. The fixture user, id 41, is only in the
    // month table, so the week and total tables show a list without the user. The object is const,
    // so the "total" key read further down must exist here.
    const json topScores{{"week", json::array({score_row("7", "Sara", "120")})},
        {"month", json::array({score_row("7", "Sara", "120"), score_row("41", "Mina", "110")})},
        {"total", json::array({score_row("9", "Omid", "300"), score_row("7", "Sara", "120")})}};
    // One joined league and one not joined; myLeagues answers with just the first, so the joined
    // one has to stay at index 0.
    const json leagues = json::array({league("5", "Winter readers", 1), league("6", "Animal tales", 0)});
    // This one list answers both GetSenders and GetSendersMessage, which is why the row holds its
    // words under both text and message.
    const json senders = json::array({json{{"id", "1"}, {"sender_id", "7"}, {"receiver_id", FixtureUser::id},
        {"NickName", "Sara"}, {"text", "Shall we read the fox story?"}, {"created_at", "2026-12-28"},
        {"message", "Shall we read the fox story?"}}});
    // Most bodies go through ok_envelope, but getGameInfo has no result or msg at all, and getAd
    // puts Ads beside result instead of under data. Only the sync body is tagged, and only the
    // picture needs a content type other than the default.
    return {
        {"/auth/login", ok_envelope({{"token", FixtureUser::token}, {"user_data", fixture_user_data()},
                            {"game_info", fixture_game_info()}})},
        {"/auth/create_user", ok_envelope()},
        {"/auth/activate", ok_envelope()},
        {"/auth/change_password_api", ok_envelope()},
        {"/auth/reset_password_api", ok_envelope()},
        {"/auth/Sync", tagged_sync_answer(fixture_sync_envelope(), secret)},
        {"/users/myFriends", ok_envelope({{"friends", fixture_friends()}})},
        {"/users/friendRequests", ok_envelope({{"friend_request", json::array({person("12", "Lale", "40")})}})},
        {"/users/sendFriendRequest", ok_envelope()},
        {"/users/acceptFriendRequest", ok_envelope()},
        {"/users/rejectFriendRequest", ok_envelope()},
        {"/users/myMessages", ok_envelope({{"messages", 1},
                                  {"My_messages", json::array({message("31", "Sara", "Shall we read the fox story?")})}})},
        {"/users/myFullMessage", ok_envelope({{"full_message", message("31", "Sara", "Shall we read the fox story?")}})},
        {"/users/sendMessage", ok_envelope()},
        {"/users/GetSenders", ok_envelope({{"senders", senders}})},
        {"/users/GetSendersMessage", ok_envelope({{"senders", senders}})},
        {"/users/getLeagues", ok_envelope({{"Leagues", leagues}})},
        {"/users/myLeagues", ok_envelope({{"my_leagues", json::array({leagues[0]})}})},
        {"/users/GetLeagueHistory", ok_envelope({{"LeagueHistory", json::array({league("2", "Autumn readers", 1)})}})},
        {"/users/myFriendsTopScore", ok_envelope({{"friends", fixture_friends()}})},
        {"/users/myGeoRivals", ok_envelope({{"rivals", json::array({json{{"id", "7"}, {"NickName", "Sara"}, {"distance", "2.5"}}})}})},
        {"/users/geoRichest", ok_envelope({{"richest", json::array({json{{"id", "9"}, {"NickName", "Omid"}}})}})},
        {"/users/myGames", ok_envelope({{"my_games", json::array({fixture_game_info()})}})},
        {"/users/exchange", ok_envelope({{"exchange", json{{"c0", "200"}, {"c1", "13"}, {"c2", "3"}}}})},
        {"/users/sendMoney", ok_envelope()},
        {"/general/LeagueTopScore/*", ok_envelope({{"LeagueTopScores", topScores["total"]},
                                          {"DependsOnUserScore", json::array({score_row("41", "Mina", "110")})}})},
        {"/general/TopScores/*", ok_envelope({{"TopScores", topScores}})},
        {"/general/searchFriend/*", ok_envelope({{"SearchFriends", json::array({json{{"id", "7"}, {"NickName", "Sara"}}})}})},
        {"/general/getGameInfo/*", engine::dump_json(json{{"game_info", fixture_game_info()}})},
        {"/general/getAd/*", engine::dump_json(json{{"result", "OK"}, {"msg", ""},
                                 {"Ads", json::array({json{{"id", "4"}, {"name", "Puzzle garden"}, {"pic", "88"},
                                             {"download_url", "https://store.example.com/app/puzzle"}}})}})},
        {"/general/pic/*", picture_bytes(), "image/png"},
    };
}

std::vector<FixtureAnswer> many_rows_answers(std::size_t rows)
{
    // Each list starts as an explicit array, so zero rows are sent as [] and not as null.
    json people = json::array(), scores = json::array(), messages = json::array(), partners = json::array();
    json chat = json::array(), history = json::array(), found = json::array(), leagues = json::array();
    json ads = json::array();
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string id = std::to_string(1000 + i), nick = "Reader " + std::to_string(i + 1);
        // Scores fall as i grows, so the rows are already ranked: three rows score 3, 2, 1 here
        // and 30, 20, 10 in the score tables. Since i < rows, the unsigned subtraction cannot
        // wrap.
        people.push_back(person(id, nick, std::to_string(rows - i)));
        scores.push_back(score_row(id, nick, std::to_string(10 * (rows - i))));
        messages.push_back(message(std::to_string(i + 1), nick, "Shall we read the fox story together today?"));
        // Here id numbers the conversation from 1, while sender_id is the person's id from 1000
        // up.
        partners.push_back(json{{"id", std::to_string(i + 1)}, {"sender_id", id}, {"receiver_id", FixtureUser::id},
            {"NickName", nick}, {"text", "Hello"}, {"created_at", "2026-12-28"}, {"message", "Hello"}});
        // Newest first, as the server sends a conversation; some lines wrap.
        const bool mine = i % 2 == 0;
        chat.push_back(json{{"id", std::to_string(i + 1)}, {"sender_id", mine ? std::string(FixtureUser::id) : "7"},
            {"receiver_id", mine ? "7" : std::string(FixtureUser::id)}, {"NickName", mine ? "Mina" : "Sara"},
            {"created_at", "2026-12-28"},
            {"message", i % 3 == 0 ? "Line " + std::to_string(i) + ": the fox and the crow went down to the river"
                                   : "Line " + std::to_string(i)}});
        history.push_back(league(std::to_string(100 + i), "League " + std::to_string(i + 1), 1));
        found.push_back(json{{"id", id}, {"NickName", nick}});
        // Joined, so that the leagues screen lists every one of them.
        leagues.push_back(league(std::to_string(5000 + i), "League " + std::to_string(i + 1), 1));
        // The app asks for ten ads, and a server sends no more than it is asked for.
        if (i < kAdsAskedFor)
            ads.push_back(json{{"id", std::to_string(200 + i)}, {"name", "Game " + std::to_string(i + 1)},
                {"pic", std::to_string(300 + i)}, {"download_url", "https://store.example.com/app/game-" + std::to_string(i + 1)}});
    }
    // Several endpoints share one list, so a person has the same id and name among friends,
    // requests and search results. Log-in and sync are not answered here.
    return {
        {"/users/myFriends", ok_envelope({{"friends", people}})},
        {"/users/myFriendsTopScore", ok_envelope({{"friends", people}})},
        {"/users/friendRequests", ok_envelope({{"friend_request", people}})},
        {"/general/searchFriend/*", ok_envelope({{"SearchFriends", found}})},
        {"/users/myMessages", ok_envelope({{"messages", rows}, {"My_messages", messages}})},
        {"/users/GetSenders", ok_envelope({{"senders", partners}})},
        {"/users/GetSendersMessage", ok_envelope({{"senders", chat}})},
        {"/general/TopScores/*", ok_envelope({{"TopScores", {{"week", scores}, {"month", scores}, {"total", scores}}}})},
        {"/general/LeagueTopScore/*", ok_envelope({{"LeagueTopScores", scores}, {"DependsOnUserScore", scores}})},
        {"/users/GetLeagueHistory", ok_envelope({{"LeagueHistory", history}})},
        {"/users/getLeagues", ok_envelope({{"Leagues", leagues}})},
        {"/users/myLeagues", ok_envelope({{"my_leagues", leagues}})},
        {"/general/getAd/*", engine::dump_json(json{{"result", "OK"}, {"msg", ""}, {"Ads", ads}})},
    };
}

std::vector<IAPModel> many_shop_packs(std::size_t packs)
{
    std::vector<IAPModel> out;
    out.reserve(packs);
    // Pack 1 is 10 coins, pack 2 is 20 gems, pack 3 is 30 coins. The cast is needed because a
    // braced list does not narrow std::size_t to int.
    for (std::size_t i = 0; i < packs; ++i)
        out.push_back({"com.example.storybook.pack" + std::to_string(i + 1), i % 2 == 0 ? CurrencyKind::Coin : CurrencyKind::Gem,
            static_cast<int>(10 * (i + 1))});
    return out;
}

std::vector<std::string> many_social_links(std::size_t links)
{
    std::vector<std::string> out;
    out.reserve(links);
    for (std::size_t i = 0; i < links; ++i)
        out.push_back("https://social.example/page-" + std::to_string(i + 1));
    return out;
}

void serve_many_rows(FakeServer& server, std::size_t rows)
{
    for (auto& answer : many_rows_answers(rows))
        server.on(answer.path, FakeReply{200, answer.body, answer.content_type});
}

void serve_fixture_user(FakeServer& server, std::string_view secret)
{
    for (auto& answer : fixture_answers(secret))
        server.on(answer.path, FakeReply{200, answer.body, answer.content_type});
}

void serve_fixture_wallet(FakeServer& server, std::string_view secret, const json& gifts)
{
    struct Wallet {
        long long coins = 250, gems = 12, umoney = 3, tickets = 0;
    };
    // The handler runs after this function has returned, so it shares ownership of the wallet;
    // copies of the handler then also work on the same balances. The secret is copied into a
    // string because the view may not live that long.
    auto wallet = std::make_shared<Wallet>();
    server.answer("/auth/Sync", [wallet, key = std::string(secret), gifts](const RecordedRequest& r) {
        // A sync without a username or data changes nothing but still gets the current totals.
        if (!r.field("username").empty() && !r.field("data").empty()) {
            // With exceptions turned off, text that is not JSON parses to a discarded value, which
            // fails is_object() below.
            const json upload = json::parse(r.field("data"), nullptr, false);
            if (upload.is_object() && upload.contains("game_data") && upload["game_data"].is_array())
                for (const json& entry : upload["game_data"]) {
                    const std::string name = entry.value("key", "");
                    long long delta = 0;
                    try {
                        // A missing value counts as 0. Text that is no number, a number too large
                        // for long long, or a value that is not a string throws, and only that
                        // entry is skipped.
                        delta = std::stoll(entry.value("value", "0"));
                    } catch (const std::exception&) {
                        continue;
                    }
                    // Coins and tickets are added under their "!" names but answered as "_inc"
                    // totals, so a client that sends those totals back does not add them twice.
                    // For example, "ZQCoin!" with "-50" takes 250 to 200, and the answer then
                    // holds "ZQCoin_inc" with "200". Other names are ignored.
                    if (name == "ZQCoin!")
                        wallet->coins += delta;
                    else if (name == "ZQTicket!")
                        wallet->tickets += delta;
                    else if (name == "ZQGem_inc")
                        wallet->gems += delta;
                    else if (name == "ZQUMoney_inc")
                        wallet->umoney += delta;
                }
        }
        // Each answer starts from a fresh copy of the fixture, so only the wallet carries over
        // between syncs.
        json data = json::parse(fixture_sync_envelope())["data"];
        data["gifts"] = gifts;
        // c0 keeps the fixture's value; the coin total travels in game_data below.
        data["user_data"]["c1"] = std::to_string(wallet->gems);
        data["user_data"]["c2"] = std::to_string(wallet->umoney);
        data["game_data"] = json::array({{{"key", "ZQCoin_inc"}, {"value", std::to_string(wallet->coins)}},
                                         {{"key", "ZQTicket_inc"}, {"value", std::to_string(wallet->tickets)}}});
        // Tagged last, once every total is in place, because the tag covers the final text.
        return FakeReply{200, tagged_sync_answer(ok_envelope(data), key), "application/json"};
    });
}

} // namespace test_support
