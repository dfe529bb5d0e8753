#include "app/game_hooks.h"

#include "core/from_zomiq.h"
#include "core/zomiq.h"

namespace {

// The book has no levels of its own: its scores and top-score tables go under this one.
constexpr const char* kDefaultLevel = "test";
// The scene a league's game is played in.
constexpr const char* kLeagueGameScene = "TempMenu";

} // namespace

void install_game_hooks()
{
    FromZomiq& settings = FromZomiq::get();
    settings.BeforeZomiqStarts = [] { Zomiq::SetLevel(kDefaultLevel); };
    settings.IsFirstRun = [] {
        Zomiq::LogWarning("This Is First Run!!!!");
        Zomiq::AddCoin(FromZomiq::get().defaultCoin);
    };
    settings.StartLeagueGame = [](const LeagueModel& league) {
        Zomiq::Log("league game of level " + league.data_key);
        Zomiq::SetLevel(league.data_key);
        Zomiq::LoadScene(kLeagueGameScene);
    };
    // Touching a friend needs nothing of the game.
    settings.OnFriendTouchListener = [](const FriendModel&) {};
}
