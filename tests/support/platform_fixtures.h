#pragma once
// The platform server's answers as fixtures, all about one consistent user: log-in, friends,
// requests, messages, leagues, top scores, game information, ads, pictures and a tagged sync
// answer. Tests script single endpoints with them; `serve_fixture_user` scripts them all, which
// is what the fake_server program serves.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/data_models.h"
#include "support/fake_server.h"

namespace test_support {

// Who the fixtures are about.
struct FixtureUser {
    static constexpr std::string_view username = "minareads"; // long enough for the login form
    static constexpr std::string_view password = "sunflower7";
    static constexpr std::string_view nickname = "Mina";
    static constexpr std::string_view id = "41";
    static constexpr std::string_view token = "tk-5e1f90";
    static constexpr std::string_view gameId = "5d0c3e8a91f4b27c6";
};

// One scripted endpoint: the path pattern (a trailing '*' matches a prefix) and its answer.
struct FixtureAnswer {
    std::string path;
    std::string body;
    std::string content_type = "application/json";
};

// {"result":"OK","msg":"","data":data}.
std::string ok_envelope(const nlohmann::ordered_json& data = nlohmann::ordered_json::object());
// {"result":"ERROR","msg":code}.
std::string error_envelope(std::string_view code);
// The sync answer's form: the first 10 hex digits of MD5(envelope + secret), then the envelope.
std::string tagged_sync_answer(const std::string& envelope, std::string_view secret);

// The data records of the fixture user's answers.
nlohmann::ordered_json fixture_user_data();
nlohmann::ordered_json fixture_game_info();
nlohmann::ordered_json fixture_friends();
// The sync answer's envelope (untagged).
std::string fixture_sync_envelope();
// A day's gifts for the whole prize wheel: ten slices of `amount` coins.
nlohmann::ordered_json fixture_wheel_gifts(int amount);

// Every endpoint of the platform with the fixture user's answer; the sync answer is tagged with
// `secret`.
std::vector<FixtureAnswer> fixture_answers(std::string_view secret);
void serve_fixture_user(FakeServer& server, std::string_view secret);
// Answers the sync as a server that keeps the fixture user's wallet: it starts at 250 coins,
// 12 gems, 3 umoney and no tickets; each sync with credentials adds the local deltas it carries
// ("ZQCoin!", "ZQTicket!", "ZQGem_inc", "ZQUMoney_inc") and answers the totals (coins and
// tickets as the game values "ZQCoin_inc" and "ZQTicket_inc", gems and umoney as c1 and c2),
// with `gifts` as the day's gifts.
void serve_fixture_wallet(FakeServer& server, std::string_view secret, const nlohmann::ordered_json& gifts);

// The list endpoints with `rows` entries each, as a large community holds them: friends,
// requests, search results, inbox, message partners, a chat with two people taking turns (the
// fixture user and person 7), the three top-score tables, the league top scores, the leagues
// (all joined) and the league history. People have distinct ids from 1000 up, so each has a
// picture address of its own. The ads are the exception: the app asks for `kAdsAskedFor`, so
// they are at most that many.
inline constexpr std::size_t kAdsAskedFor = 10;
std::vector<FixtureAnswer> many_rows_answers(std::size_t rows);
void serve_many_rows(FakeServer& server, std::size_t rows);
// The lists the app takes from its settings rather than from the server, `count` entries long:
// the shop's packs (coins and gems taking turns) and the social links.
std::vector<IAPModel> many_shop_packs(std::size_t count);
std::vector<std::string> many_social_links(std::size_t count);

// Replies that go wrong on the way: an HTTP error status with a body, an answer that comes late,
// and one whose connection closes before the body.
FakeReply http_error(int status, std::string body = "<html><body>Internal Server Error</body></html>");
FakeReply delayed(std::string body, std::chrono::milliseconds delay);
FakeReply closed_abruptly(std::string body = ok_envelope());

// The error codes the answer handling knows, and bodies that are no envelope.
inline const std::vector<std::string> kErrorCodes = {"100", "107", "108", "123", "124", "999"};
inline const std::vector<std::string> kMalformedBodies = {
    "", "not json", "<html><body>502 Bad Gateway</body></html>", "[1,2,3]", "{\"result\":\"OK\"", "{\"result\":\"OK\"} and more",
};

} // namespace test_support
