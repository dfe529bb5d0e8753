/*
 * Runs a screen of link tiles in two lists, social and rating, that pay coins and gems once for
 * opening a link. When the screen starts, a routine for either list turns the configured links
 * into models and then lets the tiles appear one by one in a shared scroll list. Tiles hold no
 * state that matters: rows are filled from the models, and a tap travels back through the tile's
 * parent and index to the screen. There the link opens, a wait begins, and the grant pays and
 * saves a flag, which the next building of the models reads to know that the tile is already paid.
 */
#include "extras/social_media_scene.h"

#include <cstddef>

#include "core/from_zomiq.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/owner_bound.h"
#include "engine/core/scene.h"
#include "engine/services/links.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/screen_kit.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "extras/reward_kit.h"
#include "shell/overlay_kit.h"
#include "shell/screen_texts.h"
#include "shell/zomiq_audio_controller.h"

namespace {

using engine::Object;

constexpr const char* kSocialTile = "ZomiqPrefabs/SocialItem";
constexpr const char* kRateTile = "ZomiqPrefabs/RateItem";
// The line height and the offset of the two columns below are worked out from this size.
constexpr engine::Vec2 kTileSize{236, 156};

// The social titles by position of the default links; they only name the reward keys.
const std::vector<std::string> kSocialNames = {"Instagram", "Telegram", "Facebook", "Twitter", "Video"};

bool in_range(std::size_t size, int index) { return index >= 0 && static_cast<std::size_t>(index) < size; }

// Gives null past the end, so the picture and title lists may be shorter than the list of links.
// The pointer leads into the list itself and holds only while the list is unchanged.
template <class T>
const T* entry(const std::vector<T>& list, std::size_t i)
{
    return i < list.size() ? &list[i] : nullptr;
}

// The things one list routine needs: its links, pictures, titles, rewards, key and tiles.
template <class Model>
struct ListSpec {
    const std::vector<std::string>& links;
    // The references reach into the screen component and the core settings, so a spec owns nothing
    // and both must outlive it.
    std::vector<std::string>& copy;
    std::vector<Model>& models;
    // Runs parallel to models: a flag is true from the tap that earns a reward until the grant.
    std::vector<bool>& pending;
    const std::vector<engine::SpritePtr>& sprites;
    const std::vector<std::string>& titles;
    // Put before a tile's title, this makes the key its paid flag is saved under.
    const char* prefix;
    int coin;
    int gem;
};

// Writes through the spec's references, so the const applies to the spec and not to the lists it
// points at.
template <class Model>
void build_models(const ListSpec<Model>& s)
{
    s.copy = s.links;
    s.models.clear();
    for (std::size_t i = 0; i < s.copy.size(); ++i) {
        // An empty link gives no tile, yet i still counts it, which keeps pictures and titles
        // matched to link positions. Social links {"a", "", "c"} give models 0 and 1, and model 1
        // takes picture 2 and the title "Facebook". A tile's index is therefore a place in models,
        // not in the links.
        if (s.copy[i].empty())
            continue;
        Model m;
        m.url = s.copy[i];
        m.CoinPrize = s.coin;
        m.GemPrize = s.gem;
        if (const engine::SpritePtr* sprite = entry(s.sprites, i))
            m.ItemImage = *sprite;
        else
            engine::log_warning("a link tile has no picture at position " + std::to_string(i));
        // Without a title of its own a tile is named by its position, so no two tiles share a key.
        const std::string* title = entry(s.titles, i);
        // A list with no title at position 0 names that tile "Link0", which under the prefix "GR"
        // is saved as "GRLink0".
        m.ItemTitle = title && !title->empty() ? *title : "Link" + std::to_string(i);
        // The paid flag hangs on the title and not on the url: changing or reordering titles
        // changes which saved flag a link finds, and so whether it can pay again.
        m.isItemUsed = Zomiq::GetInt(s.prefix + m.ItemTitle, 0) == 1;
        s.models.push_back(std::move(m));
    }
    // Sized to the models, not the links, because a tap uses one index for both lists.
    s.pending.assign(s.models.size(), false);
}

template <class Tile, class Model>
void fill_tile(Tile& tile, const Model& m, int index, SocialMediaUI& ui)
{
    tile.Data.CoinPrize = m.CoinPrize;
    tile.Data.GemPrize = m.GemPrize;
    tile.Data.url = m.url;
    tile.Data.ItemTitle = m.ItemTitle;
    if (engine::Image* image = tile.itemImage.get())
        image->set_sprite(m.ItemImage);
    if (engine::Text* t = tile.coins.get())
        t->set_text_utf8(std::to_string(m.CoinPrize));
    if (engine::Text* t = tile.gems.get())
        t->set_text_utf8(std::to_string(m.GemPrize));
    // Open() reads the parent and index at the moment of the tap, so they must be set together
    // with the data shown.
    tile.parent = &ui;
    tile.index = index;
}

// The tiles appear one by one, `pause` apart; the first at once.
template <class Model>
engine::Routine list_tiles(ListSpec<Model> s, SocialMediaUI& ui, std::size_t& shown, double pause)
{
    // The models come first because relist() counts its rows from them, and shown goes back to
    // zero before the rows are filled, so that no tile appears early. The spec is taken by value
    // because the routine goes on after its caller has returned.
    build_models(s);
    shown = 0;
    ui.relist();
    for (std::size_t k = 0; k < s.models.size(); ++k) {
        // Raised before reveal(), since the refill compares a tile's place with this count. Tile 0
        // needs count 1 to be seen.
        shown = k + 1;
        ui.reveal();
        co_await engine::WaitSeconds{pause};
    }
}

// A tap: the link opens at once; an unpaid tile with no payment pending starts its wait.
template <class Model>
bool open_tile(const std::vector<Model>& models, std::vector<bool>& pending, int index)
{
    if (!in_range(models.size(), index) || !in_range(pending.size(), index)) {
        engine::log_warning("a link tile tap names no tile: " + std::to_string(index));
        return false;
    }
    const auto i = static_cast<std::size_t>(index);
    // A link the opener refuses (logged there) was never visited, so it earns nothing.
    if (!engine::open_link(models[i].url))
        return false;
    // A paid or waiting tile has still opened its link by now; false just means that no new wait
    // is to be started.
    if (models[i].isItemUsed || pending[i])
        return false;
    // Blocks a second reward while the first is waiting. A caller that gets true must start the
    // reward routine, because the grant is what clears this flag again.
    pending[i] = true;
    return true;
}

// Pays the tile's prizes once. It does not ask whether a payment was pending; isItemUsed alone
// stops a second payment.
template <class Model>
void grant(std::vector<Model>& models, std::vector<bool>& pending, int index, const char* prefix)
{
    if (!in_range(models.size(), index))
        return;
    const auto i = static_cast<std::size_t>(index);
    if (i < pending.size())
        pending[i] = false;
    Model& m = models[i];
    if (m.isItemUsed)
        return;
    const engine::Vec2 centre = screen_centre();
    (void)Zomiq::AddCoin(m.CoinPrize, centre);
    (void)Zomiq::AddGem(m.GemPrize, centre);
    // Set in both places: the model's flag stops further payment on this screen, and the saved one
    // is what build_models() reads under the same prefix and title.
    m.isItemUsed = true;
    (void)Zomiq::SetInt(prefix + m.ItemTitle, 1);
}

// Makes a blank tile of either kind: no picture and zero amounts until fill_tile() writes a model
// into the parts remembered here.
template <class Tile>
void build_tile(Object& root)
{
    root.transform().set_size_delta(kTileSize);
    auto& tile = root.add_component<Tile>();
    card(root);
    Object& pic = place("Picture", root, {{0.5f, 1}, {0, -14}, {88, 88}});
    tile.itemImage = &still_picture(pic, nullptr);
    Object& prizes = place("Prizes", root, {{0.5f, 0}, {0, 12}, {200, 40}});
    still_picture(place("CoinIcon", prizes, {{0, 0.5f}, {0, 0}, {36, 36}}), overlay_picture("coin"));
    tile.coins = &add_label(place("Coins", prizes, {{0, 0.5f}, {40, 0}, {56, 40}}), "0", type_size::line,
                            engine::TextAnchor::MiddleLeft);
    still_picture(place("GemIcon", prizes, {{0, 0.5f}, {104, 0}, {36, 36}}), overlay_picture("gem"));
    tile.gems = &add_label(place("Gems", prizes, {{0, 0.5f}, {144, 0}, {56, 40}}), "0", type_size::line,
                           engine::TextAnchor::MiddleLeft);
    mirror_for_language(prizes);
    root.add_component<engine::Button>();
    bind_click(*root.get_component<engine::Button>(), engine::bound_to(tile, &Tile::Open));
}

// Names run from 0 to count - 1, so "social_" with 5 asks for social_0 to social_4. The place in
// the result is the link position the picture belongs to.
std::vector<engine::SpritePtr> pictures(const char* prefix, int count)
{
    std::vector<engine::SpritePtr> list;
    for (int i = 0; i < count; ++i)
        list.push_back(reward_picture(prefix + std::to_string(i)));
    return list;
}

constexpr float kHeadingSlot = 60;             // a heading 56 tall and the gap below it
constexpr float kLineSlot = kTileSize.y + 14;  // a line of tiles and the gap below it
constexpr float kSectionGap = 4;               // after the social tiles, before the next heading
// Half the distance between two tile centres: (236 + 20) / 2 = 128. Tiles at -128 and 128 leave a
// gap of 20 and span 492, which fits the line's 500.
constexpr float kTileOffset = (kTileSize.x + 20) / 2;

// A heading row to copy: the heading's text across the list's width.
Object& heading_row(Object& parent, std::string name, const std::string& heading_key)
{
    Object& heading = place(std::move(name), parent, {{0.5f, 1}, {0, 0}, {500, kHeadingSlot}});
    add_label(place("Heading", heading, {{0.5f, 1}, {0, 0}, {500, 56}}), Zomiq::translate(heading_key), type_size::line);
    heading.set_active(false);
    return heading;
}

// A line row to copy: two tiles of a template side by side.
Object& line_row(Object& parent, std::string name, const std::string& tmpl)
{
    Object& line = place(std::move(name), parent, {{0.5f, 1}, {0, 0}, {500, kLineSlot}});
    for (int c = 0; c < 2; ++c) {
        Object* tile = engine::instantiate(tmpl, &line);
        if (!tile) {
            // The line is then left with fewer children. show_line() goes by the child count, so
            // it copes with a short or empty line.
            engine::log_error("the link tile template " + tmpl + " cannot be made");
            break;
        }
        // Hung from the top centre of the line, so that the x set in show_line() is an offset from
        // the middle.
        engine::RectTransform& t = tile->transform();
        t.set_anchors({0.5f, 1}, {0.5f, 1});
        t.set_pivot({0.5f, 1});
    }
    // The original stays hidden, as it serves only to be copied into rows.
    line.set_active(false);
    return line;
}

// Rounds up, so 5 tiles take 3 lines and an empty list takes none.
std::size_t lines_for(std::size_t tiles) { return (tiles + 1) / 2; }

// Shows line `line` of a list of `count` tiles, of which `shown` have appeared: two to a line,
// from the reading side; a lone tile stands in the middle.
template <class Tile, class Model>
void show_line(Object& row, std::size_t line, const std::vector<Model>& models, std::size_t shown, SocialMediaUI& ui)
{
    const float side = right_to_left_language() ? -1.0f : 1.0f;
    for (std::size_t c = 0; c < row.child_count(); ++c) {
        Object* o = row.child(c);
        const std::size_t k = line * 2 + c;
        Tile* tile = o->get_component<Tile>();
        const bool on = tile && k < models.size() && k < shown;
        if (o->active_self() != on)
            o->set_active(on);
        if (!on)
            continue;
        // Centred only when the whole list has one tile. The odd last tile of a longer list keeps
        // the first column, at -128, or at 128 in a right-to-left language.
        const float x = models.size() == 1 ? 0 : (c == 0 ? -kTileOffset : kTileOffset) * side;
        o->transform().set_anchored_position({x, 0});
        fill_tile(*tile, models[k], static_cast<int>(k), ui);
        // A copied tile keeps no tap bound to the tile it was copied from: the tap is wired here,
        // to this tile, with its click.
        if (auto* button = o->get_component<engine::Button>())
            button->on_click.add(ui, [t = engine::Ref<Tile>(tile), click = engine::Ref<ZQClickSound>(o->get_component<ZQClickSound>())] {
                if (ZQClickSound* c = click.get())
                    c->PlayClick();
                if (Tile* p = t.get())
                    p->Open();
            });
    }
}

} // namespace

// Without this a copied tile would still point at the original's picture and labels, and
// fill_tile() would write there. Parent and index need no such care, as they are set with every
// fill.
template <class Model>
void LinkTile<Model>::on_copied(const engine::ObjectCopy& copy)
{
    itemImage = copy.copy_of(itemImage);
    coins = copy.copy_of(coins);
    gems = copy.copy_of(gems);
}

// The member template is defined in this source file, so the tile kinds used elsewhere must be
// instantiated here; a new kind needs a line of its own.
template class LinkTile<SocialMediaModel>;
template class LinkTile<GameRateModel>;

void SocialMediaData::Open()
{
    if (SocialMediaUI* p = parent.get())
        p->OpenSocial(index);
}

void GameRateBtn::Open()
{
    if (SocialMediaUI* p = parent.get())
        p->OpenRate(index);
}

// Zomiq::init() goes before the routines because they read ZomiqCore. The two list routines then
// run side by side and share one scroll list.
void SocialMediaUI::start()
{
    Zomiq::init();
    start_routine(SocialWalletBarRoutine());
    start_routine(ListSocialRoutine());
    start_routine(ListRatesRoutine());
}

engine::Routine SocialMediaUI::ListSocialRoutine()
{
    const ZomiqCore& core = ZomiqCore::get();
    // The spec is a local, but list_tiles() takes its own copy; what it refers to lives in the
    // core and in this component.
    ListSpec<SocialMediaModel> spec{core.social_Urls, urls, socialBtns, socialPending_, SocialSprites, names, "SC",
                                    core.socialFollowRewardCoin, core.socialFollowRewardGem};
    return list_tiles(spec, *this, socialShown_, kSocialTilePause);
}

engine::Routine SocialMediaUI::ListRatesRoutine()
{
    const ZomiqCore& core = ZomiqCore::get();
    ListSpec<GameRateModel> spec{core.rate_Urls, rateUrls, rateBtns, ratePending_, rateSprites, rateNames, "GR",
                                 core.gameRateRewardCoin, core.gameRateRewardGem};
    return list_tiles(spec, *this, rateShown_, kRateTilePause);
}

// The list's rows: the social heading, the social lines, the rating heading, the rating lines.
SocialMediaUI::Row SocialMediaUI::rowAt(std::size_t index) const
{
    const std::size_t social = lines_for(socialBtns.size());
    if (index == 0)
        return {Row::SocialHeading, 0};
    if (index <= social)
        return {Row::SocialLine, index - 1};
    if (index == social + 1)
        return {Row::RateHeading, 0};
    return {Row::RateLine, index - social - 2};
}

// Called by both list routines whenever their models are built. The rows' originals and callbacks
// are set up on the first call; they read the models afresh, so a later call has only the row
// count to renew.
void SocialMediaUI::relist()
{
    engine::ScrollList* list = tileList.get();
    if (!list)
        return;
    if (list->row_originals.empty()) {
        Object& shelf = *list->object().parent();
        // This order goes with the numbers that row_kind returns for the kinds of Row, so a new
        // kind has to be added in step.
        list->row_originals = {&heading_row(shelf, "SocialHeadingRow", "SocialHeading"),
                               &line_row(shelf, "SocialLine", socialItemTemplate),
                               &heading_row(shelf, "RateHeadingRow", "RateHeading"),
                               &line_row(shelf, "RateLine", rateItemTemplate)};
        list->row_kind = [this](std::size_t i) { return static_cast<std::size_t>(rowAt(i).kind); };
        list->row_height = [this](std::size_t i) {
            const Row r = rowAt(i);
            const std::size_t social = lines_for(socialBtns.size());
            // The gap after the social tiles goes with the last row before the rating heading.
            const bool beforeRates = (r.kind == Row::SocialHeading && social == 0)
                                     || (r.kind == Row::SocialLine && r.line + 1 == social);
            const bool heading = r.kind == Row::SocialHeading || r.kind == Row::RateHeading;
            return (heading ? kHeadingSlot : kLineSlot) + (beforeRates ? kSectionGap : 0);
        };
        list->fill_row = [this](Object& row, std::size_t i) {
            const Row r = rowAt(i);
            // Heading rows need no filling, since their text was set when the original was made.
            if (r.kind == Row::SocialLine)
                show_line<SocialMediaData>(row, r.line, socialBtns, socialShown_, *this);
            else if (r.kind == Row::RateLine)
                show_line<GameRateBtn>(row, r.line, rateBtns, rateShown_, *this);
        };
    }
    // The 2 stands for the headings, which are counted even when their lists are empty.
    list->set_rows(2 + lines_for(socialBtns.size()) + lines_for(rateBtns.size()));
}

// The row count stays as relist() set it, with room for tiles still to come, so refilling the rows
// is enough to show the next one.
void SocialMediaUI::reveal()
{
    if (engine::ScrollList* list = tileList.get())
        list->refresh_rows();
}

std::size_t SocialMediaUI::shownTiles(bool rate) const { return rate ? rateShown_ : socialShown_; }

Object* SocialMediaUI::tileObject(bool rate, std::size_t index) const
{
    engine::ScrollList* list = tileList.get();
    if (!list || index >= shownTiles(rate))
        return nullptr;
    // Row of the list's first line of tiles, past the headings. With 5 social tiles, rating tile 2
    // is looked for in row 5 + 2 / 2 = 6, as child 0.
    const std::size_t first = rate ? lines_for(socialBtns.size()) + 2 : 1;
    Object* line = list->row(first + index / 2);
    // Null also when the list has no such row built at the moment, although the tile counts as
    // shown.
    return line ? line->child(index % 2) : nullptr;
}

// The wait starts only if open_tile() marked the tile as pending, so repeated taps during the
// delay do not stack up rewards.
void SocialMediaUI::OpenSocial(int index)
{
    if (open_tile(socialBtns, socialPending_, index))
        start_routine(SocialRewardRoutine(index));
}

void SocialMediaUI::OpenRate(int index)
{
    if (open_tile(rateBtns, ratePending_, index))
        start_routine(RateRewardRoutine(index));
}

engine::Routine SocialMediaUI::SocialRewardRoutine(int index)
{
    co_await engine::WaitSeconds{kRewardDelay};
    GrantSocialReward(index);
}

engine::Routine SocialMediaUI::RateRewardRoutine(int index)
{
    co_await engine::WaitSeconds{kRewardDelay};
    GrantRateReward(index);
}

// The prefixes must match those in the list routines' specs; otherwise the paid flag is saved
// under a key that is not read back, and the tile could pay again after a rebuild.
void SocialMediaUI::GrantSocialReward(int index) { grant(socialBtns, socialPending_, index, "SC"); }
void SocialMediaUI::GrantRateReward(int index) { grant(rateBtns, ratePending_, index, "GR"); }

// An index that names no tile counts as not pending.
bool SocialMediaUI::social_pending(int index) const
{
    return in_range(socialPending_.size(), index) && socialPending_[static_cast<std::size_t>(index)];
}

bool SocialMediaUI::rate_pending(int index) const
{
    return in_range(ratePending_.size(), index) && ratePending_[static_cast<std::size_t>(index)];
}

engine::Routine SocialMediaUI::SocialWalletBarRoutine()
{
    co_await engine::EndOfFrame{};
    // With no wallet row, or a row without a horizontal group, the bar keeps its own spacing.
    if (Object* row = ZomiqCore::get().walletItemsRow.get())
        if (auto* group = row->get_component<engine::HorizontalLayoutGroup>()) {
            group->padding.top = 10;
            group->spacing = 5;
        }
}

void SocialMediaUI::BackToMain() { Zomiq::LoadScene(Zomiq::getSocialMediaPreviouseScene()); }

// Must run before the screen's first relist(), which makes its line originals from these template
// names.
void register_social_media_templates(engine::Engine& e)
{
    e.register_template(kSocialTile, [](Object& root) { build_tile<SocialMediaData>(root); });
    e.register_template(kRateTile, [](Object& root) { build_tile<GameRateBtn>(root); });
}

void build_social_media_scene()
{
    Zomiq::init();
    Object& root = screen_root();
    title_band(root, "SocialTitle");
    auto& ui = root.add_component<SocialMediaUI>();
    // The list routines read the pictures, names and template names, so all of them must be in
    // place before start() runs. A link beyond the pictures loaded here still gets a tile, with a
    // logged warning.
    ui.SocialSprites = pictures("social_", 5);
    ui.rateSprites = pictures("rate_", 3);
    ui.names = kSocialNames;
    ui.socialItemTemplate = kSocialTile;
    ui.rateItemTemplate = kRateTile;
    // Both lists of tiles under their headings, in one scroll list between the title band and
    // Back; only the lines in view exist.
    engine::ScrollList& tiles = engine::make_scroll_list(root, "LinkTiles", {.spacing = 0, .padding = 0});
    engine::RectTransform& t = tiles.object().transform();
    // Stretches with the screen's height but keeps a fixed width: the offsets -250 and 250 make it
    // 500 wide, the same as the rows.
    t.set_anchors({0.5f, 0}, {0.5f, 1});
    t.set_pivot({0.5f, 1});
    t.set_offset_min({-250, 172});
    t.set_offset_max({250, -150});
    ui.tileList = &tiles;
    // Above the wallet bar along the bottom edge.
    engine::Button& back = picture_button(root, "BackButton", {0.5f, 0}, {0, 86}, {220, 84}, palette::teal, "Back",
                                          type_size::lead);
    back.on_click.bind(engine::bound_to(ui, &SocialMediaUI::BackToMain));
}
