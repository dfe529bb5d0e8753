/*
 * Lists the maker's other games as tiles that open their links. MoreGamesUI asks for the ads list
 * and, until it arrives, keeps checking the connection and offers a retry when a check fails. The
 * arriving list starts a routine that adds one tile at a time; each MoreGameItem then asks for its
 * own icon and pops in when it is loaded. isDone is shared by the tiles and the screen: the
 * loading label shows while it is false, and the first loaded icon or a failed check sets it.
 */
#include "extras/more_games_scene.h"

#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/owner_bound.h"
#include "engine/core/random.h"
#include "engine/core/utf.h"
#include "engine/services/http.h"
#include "engine/services/links.h"
#include "engine/services/service_modules.h"
#include "engine/tween/animator.h"
#include "engine/tween/property_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/screen_kit.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "extras/reward_kit.h"
#include "shell/overlay_kit.h"
#include "shell/screen_texts.h"
#include "text/persian_shaper.h"

namespace {

using engine::Object;

constexpr const char* kGameTile = "ZomiqPrefabs/MoreGameItem";
constexpr int kIconKind = 2;
constexpr engine::Vec2 kTileSize{480, 140};

void build_game_tile(Object& root)
{
    root.transform().set_size_delta(kTileSize);
    auto& item = root.add_component<MoreGameItem>();
    card(root);
    Object& row = fill_parent("Row", root);
    item.img = &still_picture(place("Icon", row, {{0, 0.5f}, {18, 0}, {112, 112}}), overlay_picture("coin"));
    item.name = &add_label(place("Name", row, {{0, 0.5f}, {150, 0}, {310, 100}}), "", type_size::lead,
                           engine::TextAnchor::MiddleLeft);
    mirror_for_language(row);
    // The tile pops in when its icon arrives; disabled until then.
    auto& animator = root.add_component<engine::Animator>();
    animator.entry_clip = "Appear";
    animator.add_clip("Appear", [](Object& o) {
        o.transform().set_local_scale({0.85f, 0.85f, 1});
        return std::vector<engine::TweenHandle>{engine::tween_scale(o.transform(), 1.0f, 0.35f)};
    });
    animator.set_enabled(false);
    root.add_component<engine::Button>();
    bind_click(*root.get_component<engine::Button>(), engine::bound_to(item, &MoreGameItem::Open));
}

// Looks at UTF-16 units and stops at the first hit: U+0645 lies in the first range and counts,
// while a name such as "Chess" has no hit. One such letter is enough for display_name to shape the
// whole name.
bool has_arabic_script(const std::string& text)
{
    for (char16_t c : engine::to_utf16(text))
        if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFEFF))
            return true;
    return false;
}

// A game's name for display. The facade's shaper turns a whole text into display order in the
// right-to-left languages, which would reverse the words of a Latin name, and leaves texts alone
// in the others, which would show a Persian name unjoined and backwards; so only names in Arabic
// script are shaped, in every language.
std::string display_name(const std::string& name)
{
    if (!has_arabic_script(name))
        return name;
    return right_to_left_language() ? Zomiq::FixFarsi(name, 20) : PersianFix::PersianShaper::Fix(name, 20);
}

} // namespace

// A copied tile would otherwise keep pointing at the template's own label and icon, so both
// references are moved to the matching parts of the copy.
void MoreGameItem::on_copied(const engine::ObjectCopy& copy)
{
    name = copy.copy_of(name);
    img = copy.copy_of(img);
}

// Works on the data that fill_row stored in the tile, so the tile has to be filled before it
// starts.
void MoreGameItem::start()
{
    if (engine::Text* t = name.get())
        t->set_text_utf8(data.name);
    const ZomiqCore& core = ZomiqCore::get();
    Zomiq::LoadImgToMaterial(data.id, kIconKind, core.moreGameIconWidth, core.moreGameIconHeight, "png", img,
                             engine::bound_to(*this, &MoreGameItem::OnIconLoaded));
}

void MoreGameItem::OnIconLoaded()
{
    if (auto* animator = get_component<engine::Animator>())
        animator->set_enabled(true);
    MoreGamesUI::isDone = true;
}

void MoreGameItem::Open() { (void)engine::open_link(data.url); }

void MoreGamesUI::start()
{
    Zomiq::init();
    // Cleared before the request goes out, so that a list arriving during the AskAds call is not
    // forgotten.
    listLoaded = false;
    CheckNet();
    Zomiq::HideUserWallet();
    AskAds(true);
    isDone = false;
}

void MoreGamesUI::update() { set_shown(loading, !isDone); }

void MoreGamesUI::AskAds(bool flag)
{
    Zomiq::LoadAds(kAdCount, engine::bound_to(*this, &MoreGamesUI::OnAdsListLoaded), {}, flag);
}

void MoreGamesUI::CheckNet()
{
    // One check loop at a time: a retry replaces the loop instead of adding another.
    if (check_)
        stop_routine(check_);
    check_ = start_routine(CheckInternetRoutine());
}

// Runs until the list is there. It looks at listLoaded again right after the request, since the
// list can arrive while a check is under way, and it pauses for a random time between checks.
engine::Routine MoreGamesUI::CheckInternetRoutine()
{
    engine::Engine& e = engine::Engine::current();
    while (!listLoaded) {
        std::shared_ptr<engine::HttpRequest> fetch = e.module<engine::HttpModule>().client().get(netCheckUrl);
        co_await fetch;
        OnNetChecked(!fetch->failed());
        if (listLoaded)
            break;
        co_await engine::WaitSeconds{e.random().range(kMinCheckPause, kMaxCheckPause)};
    }
}

void MoreGamesUI::OnNetChecked(bool ok)
{
    if (ok || listLoaded || offlineDialogUp_)
        return;
    isDone = true;
    offlineDialogUp_ = true;
    // If the screen is gone when the dialog is answered, the Ref yields null and nothing happens.
    // Declining only clears the flag: the check loop goes on, and the next failed check asks
    // again.
    const engine::Ref<MoreGamesUI> self(this);
    auto closed = [self](bool retry) {
        if (MoreGamesUI* p = self.get()) {
            p->offlineDialogUp_ = false;
            if (retry)
                p->RetryLoad();
        }
    };
    Zomiq::ShowMessageDialog(Zomiq::FixFarsi(Zomiq::GetFromLangFile("nonet-1", false), 31),
                             Zomiq::FixFarsi(Zomiq::GetFromLangFile("nonet-3", false), 100), [closed] { closed(true); },
                             Zomiq::FixFarsi(Zomiq::GetFromLangFile("nonet-2", false), 100), [closed] { closed(false); });
}

void MoreGamesUI::RetryLoad()
{
    listLoaded = false;
    CheckNet();
    AskAds(false);
    isDone = false;
}

void MoreGamesUI::OnAdsListLoaded()
{
    listLoaded = true;
    ads = Zomiq::GetAds();
    ListGames();
}

void MoreGamesUI::ListGames()
{
    // A list that arrives again (after a retry) replaces the tiles instead of adding to them.
    if (listing_)
        stop_routine(listing_);
    // The old routine is stopped before this; otherwise it would go on adding its tiles to the
    // emptied list.
    if (engine::ScrollList* tiles = tile_list())
        tiles->set_rows(0);
    gameBtns.clear();
    listing_ = start_routine(ListGamesRoutine());
}

// Climbs from the content object to its viewport and on to the view that carries the ScrollList; a
// missing step gives null.
engine::ScrollList* MoreGamesUI::tile_list() const
{
    Object* viewport = itemParent ? itemParent->parent() : nullptr;
    Object* view = viewport ? viewport->parent() : nullptr;
    return view ? view->get_component<engine::ScrollList>() : nullptr;
}

engine::Routine MoreGamesUI::ListGamesRoutine()
{
    // The routine and fill_row work on their own copies, so a list that arrives during the pauses
    // does not shift the indexes.
    const std::vector<Ad> list = ads.Ads;
    engine::ScrollList* tiles = tile_list();
    if (!tiles)
        co_return;
    // The maker's games are a short list whose every tile the screen keeps in gameBtns, so all
    // of them are built; a tile plays its entrance once, so it is never filled again.
    tiles->row_template = btnTemplate;
    tiles->reuse_rows = false;
    tiles->margin_rows = list.size();
    tiles->fill_row = [this, list](Object& copy, std::size_t i) {
        MoreGameItem* item = copy.get_component<MoreGameItem>();
        if (!item)
            return;
        item->index = static_cast<int>(i);
        item->data.url = list[i].download_url;
        item->data.name = display_name(list[i].name);
        item->data.id = list[i].id;
        gameBtns.emplace_back(&copy);
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::size_t index = tiles->add_row();
        Object* copy = tiles->row(index);
        // Without a usable tile the whole listing stops, since each further row would come from
        // the same template.
        if (!copy || !copy->get_component<MoreGameItem>()) {
            engine::log_error("the more-games tile template " + btnTemplate + " cannot be made");
            co_return;
        }
        co_await engine::WaitSeconds{kTilePause};
    }
}

void MoreGamesUI::BackToPreviousScene() { Zomiq::LoadScene(ZomiqCore::get().MoreGamesPreviouseScene); }

// Has to run before a listing starts, because ListGamesRoutine makes its tiles from this template
// name.
void register_more_games_templates(engine::Engine& e) { e.register_template(kGameTile, build_game_tile); }

void build_more_games_scene()
{
    // Comes before the texts below, which are looked up through Zomiq while the scene is built.
    Zomiq::init();
    Object& root = screen_root();
    title_band(root, "MoreGamesTitle");
    auto& ui = root.add_component<MoreGamesUI>();
    ui.btnTemplate = kGameTile;
    Object& list_holder = place("List", root, {{0.5f, 1}, {0, -160}, {520, 640}});
    engine::ScrollList& list = engine::make_scroll_list(list_holder, "Games", {.spacing = 14, .padding = 10});
    // Anchors at both corners with a zero size delta stretch the list over its holder.
    list.object().transform().set_anchors({0, 0}, {1, 1});
    list.object().transform().set_size_delta({0, 0});
    ui.itemParent = list.content;
    Object& spinner = place("Loading", root, {{0.5f, 0.5f}, {0, 40}, {400, 80}});
    engine::tween_alpha(add_label(spinner, Zomiq::translate("Loading"), type_size::lead), 0.35f, 0.8f)
        .set_loops(-1, engine::LoopType::Yoyo);
    ui.loading = &spinner;
    engine::Button& back = picture_button(root, "BackButton", {0.5f, 0}, {0, 60}, {220, 84}, palette::teal, "Back",
                                          type_size::lead);
    back.on_click.bind(engine::bound_to(ui, &MoreGamesUI::BackToPreviousScene));
}
