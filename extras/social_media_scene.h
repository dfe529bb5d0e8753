#pragma once
// The social and rating links scene: a tile per configured link to the maker's social pages and
// to the app's store pages, each showing its picture and the coins and gems it pays. A tap opens
// the tile's link; on a tile that has not paid, it also pays the tile 7 s of game time later, once:
// the payment is kept as the synced game value "SC" or "GR" followed by the tile's title.
//
// Every tap keeps its own tile: a tap on a tile whose payment is already pending starts nothing
// more, and a payment goes only to a tile that is still unpaid when its wait ends.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"

namespace engine {
class Engine;
class Image;
class Object;
class ObjectCopy;
class ScrollList;
class Text;
} // namespace engine

struct SocialMediaModel {
    std::string ItemTitle;
    engine::SpritePtr ItemImage;
    engine::Ref<engine::Image> CoinImage; // not used by this screen
    engine::Ref<engine::Image> GemImage;  // not used by this screen
    std::string url;
    int CoinPrize = 0;
    int GemPrize = 0;
    bool isItemUsed = false;
};

struct GameRateModel {
    std::string ItemTitle;
    engine::SpritePtr ItemImage;
    std::string url;
    int CoinPrize = 0;
    int GemPrize = 0;
    bool isItemUsed = false;
};

class SocialMediaUI;

// What both kinds of tile hold: the record's copy, the picture, the two amounts and the tap.
template <class Model>
class LinkTile : public engine::Component {
public:
    Model Data;
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Text> coins;
    engine::Ref<engine::Text> gems;
    int index = 0;
    engine::Ref<SocialMediaUI> parent;

    void on_copied(const engine::ObjectCopy& copy) override;
};

class SocialMediaData : public LinkTile<SocialMediaModel> {
public:
    void Open();
};

class GameRateBtn : public LinkTile<GameRateModel> {
public:
    void Open();
};

class SocialMediaUI : public engine::Component {
public:
    static constexpr double kRewardDelay = 7;
    static constexpr double kSocialTilePause = 0.1;
    static constexpr double kRateTilePause = 0.2;

    std::vector<SocialMediaModel> socialBtns;
    std::vector<GameRateModel> rateBtns;
    std::vector<engine::SpritePtr> rateSprites;
    std::vector<engine::SpritePtr> SocialSprites;
    std::string rateItemTemplate;   // template carrying a GameRateBtn
    std::string socialItemTemplate; // template carrying a SocialMediaData
    std::vector<std::string> rateUrls;
    std::vector<std::string> urls;
    std::vector<std::string> names;
    std::vector<std::string> rateNames = {"CafeBazar", "GooglePlay", "AppleStore"};
    // Both lists of tiles, with their headings: only the lines in view exist.
    engine::Ref<engine::ScrollList> tileList;

    // Open the tile's link; an unpaid tile without a pending payment starts its 7 s wait.
    void OpenSocial(int index);
    void OpenRate(int index);
    void BackToMain();
    // Pay the tile when it is still unpaid; an index outside the list pays nothing.
    void GrantSocialReward(int index);
    void GrantRateReward(int index);

    bool social_pending(int index) const;
    bool rate_pending(int index) const;

    // Lays the list's rows out for the tiles there are; reveal shows the ones that appeared since.
    void relist();
    void reveal();
    // How many tiles of a list have appeared, and the one showing tile `index` (null while its
    // line is out of view or it has not appeared).
    std::size_t shownTiles(bool rate) const;
    engine::Object* tileObject(bool rate, std::size_t index) const;

protected:
    void start() override;

private:
    engine::Routine ListSocialRoutine();
    engine::Routine ListRatesRoutine();
    engine::Routine SocialRewardRoutine(int index);
    engine::Routine RateRewardRoutine(int index);
    engine::Routine SocialWalletBarRoutine();

    struct Row {
        enum Kind : std::size_t { SocialHeading, SocialLine, RateHeading, RateLine } kind;
        std::size_t line; // within its list, for a line of tiles
    };
    Row rowAt(std::size_t index) const;

    std::vector<bool> socialPending_;
    std::vector<bool> ratePending_;
    std::size_t socialShown_ = 0;
    std::size_t rateShown_ = 0;
};

// The scene "ZomiqSocialMedia": the two lists of tiles, their headings and Back.
void build_social_media_scene();
void register_social_media_templates(engine::Engine& e);
