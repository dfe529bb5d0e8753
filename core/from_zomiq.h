#pragma once
// FromZomiq: the one place where the game configures the platform: its settings with this app's
// defaults, and the hooks through which the platform hands control back to the game. Start-up
// copies most settings into ZomiqCore once; the rest are read here directly by their users.
// The developer token and the sync secret are built-in keys and live in BuiltInKeys instead.

#include <functional>
#include <string>
#include <vector>

#include "core/data_models.h"
#include "core/shared_records.h"
#include "engine/core/math.h"

struct FromZomiq {
    // The game's identifier on the platform server: 17 lower-case hexadecimal digits.
    std::string GameId = "5d0c3e8a91f4b27c6";
    // The server root: scheme and host, no trailing slash. Every request path is appended to it.
    std::string URL = "https://platform.example.com";
    int ScoresLimit = 10;
    // Hides the login screen's guest button, so playing needs an account.
    bool ForceLogin = false;
    // The app's version number, sent with the sync and tested against the server's minimum.
    int Version = 15;
    int adHeigth = 512; // size of the cached advertisement picture
    int adWidth = 512;
    bool ShowLogo = true;

    // Scene navigation: where each screen's Next and Back go.
    std::string LoginNextScene = "start";
    std::string LeaguePreviouseScene = "TempMenu";
    std::string FriendsPreviouseScene;
    std::string MessagesPreviouseScene;
    std::string LeaderBoardPreviouseScene = "TempMenu";
    std::string LeaderBoardNextScene = "Market";
    std::string DashBoardPreviouseScene;
    std::string SendMessagePreviouseScene;
    std::string SocialMediaPreviouseScene = "start";
    std::string DailyGiftsPreviouseScene = "start";
    std::string ShopPreviouseScene = "start";
    std::string ProfilePreviouseScene = "ZomiqLeagues";

    // Rows of the top-score lists open the player's page and offer a friend request.
    bool ReferToZomiq = true;
    // The on-screen log view takes lines.
    bool DeveloperMode = false;
    bool SaveLogs = true;

    // The wallet bar and its flying icons.
    StatusAlignmentKind StatusAlignment = StatusAlignmentKind::BottomLeft;
    engine::Vec2 CoinTarget{5, 5}; // no reader
    engine::Vec2 GemTarget{5, 5};  // no reader
    int CoinSpeed = 5;
    int GemSpeed = 10;
    int UmoneySpeed = 10;
    int TicketSpeed = 10;
    int MaxShownCoins = 20; // most icons flown for one addition
    int MaxShownGems = 20;
    int MaxShownUmoney = 20;
    int defaultCoin = 200;  // coins given on the first run
    int defaultGem = 0;     // no reader
    int defaultUmoney = 0;  // no reader
    int StatusPadding = 5;
    int StatusBetweenPadding = 5; // no reader
    int StatusLeftPadding = 5;
    int StatusTopPadding = 5;
    int StatusBottomPadding = 5;
    int StatusRightPadding = 5;
    float StatusScale = 1.0f;
    bool ShowCoins = true;
    bool ShowGems = true;
    bool ShowUmoney = false;
    bool ShowTicket = true;
    bool ShowUserWallet = true; // the wallet bar is shown at start

    // The door scene loader.
    bool UseSceneLoader = true;
    bool FlipSceneLoaderImage = false;
    engine::Color SceneLoaderBackGroundColor = engine::Color::white();
    float startSceneTranslateDuration = 1.0f; // seconds of the closing move
    float finishSceneTranslateDuration = 0.5f;

    int ScreenShotWidth = 500;
    int ScreenShotHeight = 500;
    int moreGameIconWidth = 128;
    int moreGameIconHeight = 128;
    std::string MoreGamesPreviouseScene = "start";

    // One rewarded link per entry on the social-links screen.
    std::vector<std::string> social_Urls = {
        "https://www.instagram.com/storybook.example",
        "https://t.me/storybook_example",
        "https://www.facebook.com/storybook.example",
        "https://twitter.com/storybook_example",
        "",
    };
    int socialFollowRewardCoin = 10;
    int socialFollowRewardGem = 10;
    int gameRateRewardGem = 1;
    int gameRateRewardCoin = 1;
    std::vector<std::string> rate_Urls = {
        "https://play.google.com/store/apps/details?id=com.example.storybook",
        "https://store.example.com/app/storybook",
    };

    // Font resource names for Arabic-script and Latin texts; empty picks the built-in choice.
    std::string arabicFont;
    std::string englishFont;

    // The coin and gem packs on sale in the shop.
    std::vector<IAPModel> IAPPacks = {
        {"com.briscastudio.pelorin.gemA", CurrencyKind::Gem, 5},
        {"com.briscastudio.pelorin.gemB", CurrencyKind::Coin, 40},
        {"com.briscastudio.pelorin.gemC", CurrencyKind::Coin, 80},
    };
    // The app's public key in the store (PEM); purchases are granted only when the store's
    // signature verifies against it. Empty: no purchase is granted.
    std::string ShopPublicKey;

    // Hooks, called on the main thread. The app sets its bodies at start-up (app/game_hooks.h);
    // until then they do nothing. They are never empty.
    // Once, before the platform host's first frame, after start-up has copied the settings.
    std::function<void()> BeforeZomiqStarts = [] {};
    // On the first visit of the login screen on an installation.
    std::function<void()> IsFirstRun = [] {};
    // When the user starts the game of a league they joined.
    std::function<void(const LeagueModel&)> StartLeagueGame = [](const LeagueModel&) {};
    // When the friends screen opens a friend's page or chat.
    std::function<void(const FriendModel&)> OnFriendTouchListener = [](const FriendModel&) {};

    // The game's one settings instance.
    static FromZomiq& get();
    // Back to the defaults above (tests).
    static void reset();
};
