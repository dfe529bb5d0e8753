#pragma once
// RequestNames: the vocabulary the requests and the answer handling share: request tags and the
// preference keys of the cached answers. The transport writes the tag of the request sent into
// the answer's `type`, and the handler dispatches on it.
//
// Three tags end in one blank, on the wire and in the hash text alike. "SearchFriends" is a tag
// of this app's own: the friend search is a GET, so its tag never reaches the server, and a tag
// apart keeps its answer out of the top-score cache.

#include <string_view>

namespace RequestNames {

inline constexpr std::string_view SignUp = "SignUp";
inline constexpr std::string_view Login = "Login";
inline constexpr std::string_view MyGames = "MyGames";
inline constexpr std::string_view MyFriends = "MyFriends";
inline constexpr std::string_view MyFriendsTopScore = "MyFriendsTopScore";
inline constexpr std::string_view geoRichest = "geoRichest";
inline constexpr std::string_view GeoRivals = "GeoRivals";
inline constexpr std::string_view GeoActives = "GeoActives";
inline constexpr std::string_view MyLeagues = "MyLeagues";
inline constexpr std::string_view LeagueTopScore = "LeagueTopScore";
inline constexpr std::string_view AllLeagues = "AllLeagues";
inline constexpr std::string_view LeagueHistory = "LeagueHistory";
inline constexpr std::string_view JoinLeagues = "JoinLeagues";
inline constexpr std::string_view FriendShipRequests = "FriendShipRequests";
inline constexpr std::string_view AcceptFriendShipRequests = "AcceptFriendShipRequests ";
inline constexpr std::string_view SendFriendShipRequests = "SendFriendShipRequests ";
inline constexpr std::string_view RejectFriendShipRequests = "RejectFriendShipRequests ";
inline constexpr std::string_view MessagedPersons = "MessagedPersons";
inline constexpr std::string_view MyMessages = "MyMessages";
inline constexpr std::string_view MyMessage = "MyMessage";
inline constexpr std::string_view MessageText = "MessageText";
inline constexpr std::string_view SendMessage = "SendMessage";
inline constexpr std::string_view Exchange = "Exchange";
inline constexpr std::string_view SendMoney = "SendMoney";
inline constexpr std::string_view Activate = "Activate";
inline constexpr std::string_view Adverstent = "Adverstent";
inline constexpr std::string_view dailyGifts = "dailyGifts";
inline constexpr std::string_view gameInfo = "gameInfo";
inline constexpr std::string_view TopScores = "TopScores";
inline constexpr std::string_view SearchFriends = "SearchFriends";
inline constexpr std::string_view Sync = "Sync";

inline constexpr std::string_view SavedAdverstent = "ZQSavedAdverstent";
inline constexpr std::string_view SavedGameInfo = "ZQSAVED_GAME_INFO";
inline constexpr std::string_view TopScoreSaved = "ZQUTOPScoreSaved";
inline constexpr std::string_view MyGamesSaved = "ZQUMyGamesSaved";
inline constexpr std::string_view MyFriendsSaved = "ZQUMyFriendsSaved";
inline constexpr std::string_view MyFriendsTopScoreSaved = "ZQUMyFriendsTopScoreSaved";
inline constexpr std::string_view MyLeaguesSaved = "ZQUMyLeaguesSaved";
inline constexpr std::string_view AllLeaguesSaved = "ZQUAllLeaguesSaved";
inline constexpr std::string_view FriendsShipRequestsSaved = "ZQUMyFriendsShipRequestsSaved";
inline constexpr std::string_view MyMessagesSaved = "ZQUMyMessagesSaved";
inline constexpr std::string_view GeoRichestSaved = "ZQUGeoRichestSaved";
inline constexpr std::string_view GeoRivalsSaved = "ZQUGeoRivalsSaved";
inline constexpr std::string_view GeoActivesSaved = "ZQUGeoActivesSaved";
inline constexpr std::string_view UserInfoSaved = "ZQUserInfoSaved";
inline constexpr std::string_view LoginToken = "ZQGNtoken";
inline constexpr std::string_view DevToken = "ZQDevToken";
inline constexpr std::string_view UserUsername = "ZQUserUsername";
inline constexpr std::string_view UserPassword = "ZQUserPassword";

inline constexpr std::string_view DefaultLang = "ZQDefaultLang";
inline constexpr std::string_view SavedEventsKey = "ZQSavedEventsKey";
inline constexpr std::string_view Coin = "ZQCoin";
inline constexpr std::string_view Ticket = "ZQTicket";
inline constexpr std::string_view Gem = "ZQGem";
inline constexpr std::string_view UMoney = "ZQUMoney";
inline constexpr std::string_view ScoreUnSaved = "ZQUScoreUnSaved";
inline constexpr std::string_view ScoreSaved = "ZQUScoreSaved";

// The separator of the stored lists.
inline constexpr char Separator = '/';
// The text that stands for no stored token.
inline constexpr std::string_view NoToken = "000000";
inline constexpr int One = 1;
inline constexpr int Two = 2;
inline constexpr int Three = 3;
// Picture sizes, width/height.
inline constexpr std::string_view AdSize = "512/512";
inline constexpr std::string_view ScreenSize = "1920/1080";

} // namespace RequestNames
