/*
 * Shows the coin and gem packs as a list of tiles and takes a purchase from the press to the
 * credited wallet. ShopTerminal sends requests to the billing service and, while enabled, receives
 * its answers; it passes them to ShopEvents, whose functions drive the ShopManager found through
 * manager(). The manager turns packs into offers_, and the list draws them in lines whose column
 * count and cell size come from ShopListSizeController. Tiles appear once both the offers and a
 * size are known, in either order. GoBack must undo what ShopWalletBarRoutine did to the shared
 * wallet bar.
 */
#include "extras/shop_scene.h"

#include <cmath>

#include "book/book_scenes.h"
#include "core/core_services.h"
#include "core/from_zomiq.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/services/service_modules.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/screen_kit.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "extras/purchase_check.h"
#include "fx/rotator.h"
#include "shell/overlay_kit.h"
#include "shell/status_controller.h"

using engine::Object;

namespace {

// Between the shop's tiles, and between the tiles and the list's sides.
constexpr float kPackGap = 16;

engine::BillingService* billing()
{
    return &engine::Engine::current().module<engine::BillingModule>().service();
}

// Null when no ShopEvents is registered or it has no manager, so callers check the result before
// using it.
ShopManager* manager() { return ShopEvents::Events ? ShopEvents::Events->shopManager : nullptr; }

// With leaves set, Back also closes the shop. The manager is looked up when the button is pressed,
// not captured, because the scene may have ended while the dialog was up.
void back_dialog(const std::string& message, bool leaves)
{
    DialogButtonCallback onNo;
    if (leaves)
        onNo = [] {
            if (ShopManager* m = manager())
                m->GoBack();
        };
    Zomiq::ShowMessageDialog(message, "", {}, Zomiq::translate("Back"), onNo);
}

void end_loading()
{
    if (ShopManager* m = manager())
        m->isLoading = false;
}

PackDetails to_pack(const engine::BillingProductDetails& d) { return {d.title, d.price, d.type, d.description, d.productId}; }

// refusal() compares the state as text and verifies the signature over originalJson, so that
// string has to arrive unchanged, down to its white space.
PackPurchase to_pack(const engine::BillingPurchase& p)
{
    return {p.packageName, p.orderId,  p.productId, p.developerPayload, p.type, p.purchaseTime,
            engine::to_string(p.purchaseState), p.purchaseToken, p.signature, p.originalJson};
}

// Why a purchase may not be granted, or empty when it may.
std::string refusal(const PackPurchase& p)
{
    // The first failing check gives the reason; only a purchase that passes all five comes out
    // with an empty text.
    if (!FindPack(p.productId))
        return "its product id matches no pack: " + p.productId;
    if (p.purchaseState != "Purchased")
        return "its state is " + p.purchaseState;
    if (p.orderId.empty() || p.orderId.find('/') != std::string::npos)
        return "its order id is empty or malformed";
    if (!VerifyStoreSignature(p.originalJson, p.signature, FromZomiq::get().ShopPublicKey))
        return "its signature does not verify";
    if (GrantedOrders(active_prefs()).contains(p.orderId))
        return "its order was granted before: " + p.orderId;
    return {};
}

engine::HorizontalLayoutGroup* wallet_row()
{
    const auto& bar = ZomiqCore::get().walletBar;
    return bar ? bar->get_component<engine::HorizontalLayoutGroup>() : nullptr;
}

void place_wallet_bar()
{
    const auto& bar = ZomiqCore::get().walletBar;
    if (auto* status = bar ? bar->get_component<StatusController>() : nullptr)
        status->SetUiPosition();
}

} // namespace

// The pointer goes into ZomiqCore's own list, so it holds only while IAPPacks is not changed. Of
// two packs with the same name the first is found.
const IAPModel* FindPack(const std::string& productId)
{
    for (const IAPModel& pack : ZomiqCore::get().IAPPacks)
        if (pack.PackName == productId)
            return &pack;
    return nullptr;
}

// ---- ShopListSizeController ----

void ShopListSizeController::update()
{
    const engine::Vec2 screen = engine::Engine::current().screen_size();
    const bool wide = screen.x > screen.y;
    const int columns = wide ? 3 : 2;
    if (ParentRect) {
        ParentRect->set_offset_min(wide ? engine::Vec2{100, 100} : engine::Vec2{10, 10});
        ParentRect->set_offset_max(wide ? engine::Vec2{-100, -100} : engine::Vec2{-10, -100});
    }
    // The cells share the list's own width, in the canvas's units (not the screen's pixels, which
    // a larger window has more of), with a gap between them, so the tiles keep off the edges.
    const float width = transform().rect().width;
    // A width of 520 in two columns gives (520 - 3 * 16) / 2 = 236; there is one gap more than
    // there are columns, for the two outer sides.
    const float cell = std::floor((width - kPackGap * static_cast<float>(columns + 1)) / static_cast<float>(columns));
    // This runs every frame, so it ends here unless the cell size or the column count is new;
    // otherwise the list would be rebuilt each time. Rounding down to whole units also absorbs
    // most tiny changes of width.
    if (cell == ItemHeight && columns == Columns)
        return;
    // Both fields are stored before changed() runs, because layOutPacks reads them.
    ItemHeight = cell;
    Columns = columns;
    if (changed)
        changed();
}

void ShopListSizeController::lay_out(engine::GridLayoutGroup& line) const
{
    line.constraint = engine::GridConstraint::FixedColumnCount;
    line.constraint_count = Columns;
    line.cell_size = {ItemHeight, ItemHeight};
    line.spacing = {kPackGap, kPackGap};
    line.padding = {kPackGap, kPackGap, kPackGap, 0};
}

// A copied tile must point at its own parts; with the original's references showTile would write
// the price into the pattern tile. SizeController is not remapped, since it lies outside the tile.
void ShopLayoutModel::on_copied(const engine::ObjectCopy& copy)
{
    Gem = copy.copy_of(Gem);
    Coin = copy.copy_of(Coin);
    Cost = copy.copy_of(Cost);
    Amount = copy.copy_of(Amount);
}

// ---- ShopManager ----

void ShopManager::start()
{
    Zomiq::init();
    isLoading = true;
    Zomiq::ShowUserWallet();
    start_routine(ShopWalletBarRoutine());
}

void ShopManager::update()
{
    // Other code only sets isLoading; this one place carries it to the screen, and the comparison
    // limits set_active to real changes.
    if (LoadingGroup && LoadingGroup->active_self() != isLoading)
        LoadingGroup->set_active(isLoading);
}

engine::Routine ShopManager::ShopWalletBarRoutine()
{
    ZomiqCore& core = ZomiqCore::get();
    // Saved before it is overwritten, because GoBack puts this value back.
    savedAlignment = core.StatusAlignment;
    core.StatusAlignment = StatusAlignmentKind::TopMiddle;
    co_await engine::EndOfFrame{};
    // The bar is looked up only after the frame has ended; with no bar the layout change is
    // skipped.
    if (auto* row = wallet_row()) {
        row->padding.top = 130;
        // The pills are drawn to their edges, so they stand a little apart rather than 9 units
        // into each other.
        row->spacing = 4;
    }
    place_wallet_bar();
}

// Builds a blank tile to be copied. The coin and gem pictures share one place, and the amount, the
// price and the press handler are left to showTile, which fills in the copies.
Object& ShopManager::makeTile(Object& line)
{
    Object& tile = engine::create_object("Pack", &line);
    tile.transform().set_local_scale({1, 1, 1});
    tile.add_component<engine::Image>().set_sprite(overlay_picture("icon_frame"));
    auto& model = tile.add_component<ShopLayoutModel>();
    model.SizeController = sizeController;
    // Picture, amount and price stacked so that none covers another in a tile of about 236.
    Object& coin = place("Coin", tile, {{0.5f, 0.5f}, {0, 42}, {100, 100}});
    coin.add_component<engine::Image>().set_sprite(overlay_picture("coin"));
    Object& gem = place("Gem", tile, {{0.5f, 0.5f}, {0, 42}, {100, 100}});
    gem.add_component<engine::Image>().set_sprite(overlay_picture("gem"));
    model.Coin = &coin;
    model.Gem = &gem;
    Object& amount = place("Amount", tile, {{0.5f, 0.5f}, {0, -32}, {200, 40}});
    model.Amount = &add_label(amount, "", type_size::banner);
    Object& cost = place("CostBG", tile, {{0.5f, 0}, {0, 12}, {196, 50}});
    cost.add_component<engine::Image>().set_sprite(overlay_picture("button"));
    cost.get_component<engine::Image>()->set_color(palette::teal);
    Object& costText = fill_parent("Cost", cost);
    model.Cost = &add_label(costText, "", type_size::label);
    model.Cost->set_color(engine::Color::white());
    tile.add_component<engine::Button>();
    return tile;
}

void ShopManager::showTile(Object& tile, const Offer& offer)
{
    // Every kind other than Coin is drawn as a gem. PurchaseDone credits by the same split, so a
    // new kind needs a change in both.
    const bool coin = offer.pack.Type == CurrencyKind::Coin;
    auto* parts = tile.get_component<ShopLayoutModel>();
    if (!parts || !parts->Coin || !parts->Gem || !parts->Amount || !parts->Cost)
        return;
    parts->Coin->set_active(coin);
    parts->Gem->set_active(!coin);
    parts->Amount->set_text_utf8(std::to_string(offer.pack.Amount));
    parts->Cost->set_text_utf8(offer.price);
    auto* button = tile.get_component<engine::Button>();
    // The handler holds its own copy of the product id, so it does not depend on offer once this
    // call returns. Without a store a press only opens a notice.
    if (offer.withStore)
        button->on_click.add(*this, [this, id = offer.pack.PackName] { OnBuyClick(id); });
    else
        button->on_click.add(*this, [] { back_dialog(Zomiq::translate("ShopNoStore", 20), false); });
}

std::size_t ShopManager::packCount() const { return offers_.size(); }

Object* ShopManager::tile(std::size_t index) const
{
    auto* list = PackContainer ? PackContainer->get_component<engine::ScrollList>() : nullptr;
    // 0 stands for no layout yet and is turned away below, ahead of the divisions.
    const std::size_t columns = sizeController && sizeController->Columns > 0 ? static_cast<std::size_t>(sizeController->Columns) : 0;
    if (!list || columns == 0 || index >= offers_.size())
        return nullptr;
    Object* line = list->row(index / columns);
    return line ? line->child(index % columns) : nullptr;
}

void ShopManager::layOutPacks()
{
    // Reached from two sides: when the offers are filled in and when the size changes. If no size
    // is known yet it returns, and the size controller's changed callback calls it again later.
    auto* list = PackContainer ? PackContainer->get_component<engine::ScrollList>() : nullptr;
    if (!list || !sizeController || sizeController->Columns <= 0 || sizeController->ItemHeight <= 0)
        return;
    const auto columns = static_cast<std::size_t>(sizeController->Columns);
    // A line of tiles to copy, of the current cell size; the list drops the lines made from the
    // one before.
    const engine::Ref<Object> before = lineOriginal;
    Object& line = engine::create_object("PackLine", PackContainer->parent());
    // One gap plus one cell, 252 for a cell of 236. lay_out pads one side with 0 to match, as
    // there is no room for a second gap.
    line.transform().set_size_delta({0, kPackGap + sizeController->ItemHeight});
    sizeController->lay_out(line.add_component<engine::GridLayoutGroup>());
    for (std::size_t c = 0; c < columns; ++c)
        makeTile(line);
    // Inactive, because it serves only as the pattern for the list's rows.
    line.set_active(false);
    lineOriginal = &line;
    list->row_originals = {lineOriginal};
    // columns is captured by value, so a row is filled with the count it was built with, even if
    // the controller's count changes before the next layout.
    list->fill_row = [this, columns](Object& row, std::size_t i) {
        for (std::size_t c = 0; c < columns; ++c) {
            Object* t = row.child(c);
            const std::size_t k = i * columns + c;
            // The last line's empty cells keep their place, so its tiles stay under the ones above.
            t->set_active(k < offers_.size());
            if (k < offers_.size())
                showTile(*t, offers_[k]);
        }
    };
    // Rounds up: 7 offers in 3 columns give (7 + 2) / 3 = 3 lines, the last with one tile; no
    // offers give 0 lines.
    list->set_rows((offers_.size() + columns - 1) / columns);
    // The old pattern goes only now that the list has the new one and its rows; the pending check
    // avoids asking for the same destroy twice.
    if (Object* old = before.get(); old && !old->destroy_pending())
        engine::Engine::current().destroy(*old);
}

void ShopManager::FillList(const std::vector<PackDetails>& details)
{
    for (const PackDetails& d : details) {
        const IAPModel* pack = FindPack(d.productId);
        // A product without a pack is skipped, because the amount and currency to credit come from
        // the pack and not from the store.
        if (!pack) {
            engine::log_warning("the store offers a product that is no pack of the shop: " + d.productId);
            continue;
        }
        offers_.push_back({*pack, Zomiq::FixFarsi(d.price, 0), true});
    }
    layOutPacks();
    isLoading = false;
}

void ShopManager::ShowWithoutStore()
{
    if (Notice) {
        Notice->set_text_utf8(Zomiq::translate("ShopNoStore", 40));
        Notice->object().set_active(true);
    }
    // The packs are still listed, with a text in place of the price and withStore false, so
    // pressing a tile starts no purchase.
    for (const IAPModel& pack : ZomiqCore::get().IAPPacks)
        offers_.push_back({pack, Zomiq::translate("ShopNoPrice"), false});
    layOutPacks();
    isLoading = false;
}

void ShopManager::OnBuyClick(const std::string& productId)
{
    ShopTerminal::buyPack(productId);
    // The loading sign then stays until an event such as the purchase's success or failure clears
    // it.
    isLoading = true;
}

bool ShopManager::PurchaseDone(const PackPurchase& purchase)
{
    isLoading = false;
    const IAPModel* pack = FindPack(purchase.productId);
    if (!pack)
        return false;
    const engine::Vec2 centre = engine::Engine::current().screen_size() * 0.5f;
    if (pack->Type == CurrencyKind::Coin)
        Zomiq::AddCoin(pack->Amount, centre);
    else
        Zomiq::AddGem(pack->Amount, centre);
    return true;
}

void ShopManager::ShowParticles()
{
    if (Particles)
        Particles->set_active(true);
}

void ShopManager::HideParticles()
{
    if (Particles)
        Particles->set_active(false);
}

void ShopManager::GoBack()
{
    ZomiqCore& core = ZomiqCore::get();
    // The wallet bar is held by ZomiqCore, not by this scene, so its padding, spacing and
    // alignment are put back before leaving; otherwise the shop's settings would stay on it.
    if (auto* row = wallet_row()) {
        row->padding.top = 0;
        row->spacing = static_cast<float>(core.StatusPadding);
    }
    core.StatusAlignment = savedAlignment;
    place_wallet_bar();
    if (!core.shopReturnScene.empty()) {
        // Taken out and cleared before the load, so the return scene counts once and a later visit
        // can fall back to ShopPreviouseScene. The clear is needed because a moved-from string has
        // no specified value.
        const std::string scene = std::move(core.shopReturnScene);
        core.shopReturnScene.clear();
        Zomiq::LoadScene(scene);
    } else {
        Zomiq::LoadScene(core.ShopPreviouseScene);
    }
}

// ---- ShopTerminal ----

ProcessWide<std::vector<std::string>> ShopTerminal::Skus;
// While this is false the request functions send nothing to the billing service; start() sets it
// from storeFlag.
ProcessWide<bool> ShopTerminal::AndroidStore{false};
ProcessWide<bool> ShopTerminal::isSupported{false};
ProcessWide<std::vector<engine::BillingProductDetails>> ShopTerminal::PacksDetails;

void ShopTerminal::init()
{
    if (AndroidStore)
        if (auto* s = billing())
            s->set_up();
}

void ShopTerminal::getPacksDetails()
{
    // The answer comes through OnSkuDetailsSucceeded or OnSkuDetailsFailed, not as a result of
    // this call.
    if (AndroidStore)
        if (auto* s = billing())
            s->query_product_details(Skus);
}

std::vector<engine::BillingProductDetails> ShopTerminal::getSavedPacksDetails()
{
    // The saved list is read straight after the request, so an answer that comes later is not in
    // the returned copy.
    getPacksDetails();
    return PacksDetails;
}

void ShopTerminal::queryInventory()
{
    if (AndroidStore)
        if (auto* s = billing())
            s->query_inventory(Skus);
}

void ShopTerminal::buyPack(const std::string& productId) { askForPack(productId, &engine::BillingService::purchase); }

void ShopTerminal::buyPack(int index) { askForPackAt(index, &engine::BillingService::purchase); }

void ShopTerminal::ConsumePack(const std::string& productId)
{
    askForPack(productId, &engine::BillingService::consume);
}

void ShopTerminal::ConsumePack(int index) { askForPackAt(index, &engine::BillingService::consume); }

// request is BillingService::purchase or consume, so both share these checks. The index counts
// from 0 in the order of IAPPacks, which BuildSkuList keeps.
void ShopTerminal::askForPackAt(int index, void (engine::BillingService::*request)(const std::string&))
{
    if (!AndroidStore)
        return;
    if (index < 0 || static_cast<std::size_t>(index) >= Skus->size()) {
        engine::log_warning("the shop has no pack number " + std::to_string(index));
        return;
    }
    if (auto* s = billing())
        (s->*request)(Skus.value()[static_cast<std::size_t>(index)]);
}

void ShopTerminal::askForPack(const std::string& productId, void (engine::BillingService::*request)(const std::string&))
{
    if (!AndroidStore || Skus->empty())
        return;
    // Only an id found in Skus is passed on; an unknown one is logged and nothing is sent.
    for (const std::string& sku : Skus.value())
        if (sku == productId) {
            (billing()->*request)(sku);
            return;
        }
    engine::log_warning("no pack of the shop has the product id " + productId);
}

std::vector<std::string> ShopTerminal::BuildSkuList()
{
    std::vector<std::string> skus;
    for (const IAPModel& pack : ZomiqCore::get().IAPPacks)
        skus.push_back(pack.PackName);
    return skus;
}

void ShopTerminal::start()
{
    // Both values must be set before init(), which does nothing while AndroidStore is false; the
    // details request that follows a supported answer sends Skus.
    AndroidStore = storeFlag;
    Skus = BuildSkuList();
    init();
}

void ShopTerminal::OnBillingSupported()
{
    isSupported = true;
    ShopEvents::billingSupportedEvent();
}

void ShopTerminal::OnBillingNotSupported(const std::string& message)
{
    isSupported = false;
    ShopEvents::billingNotSupportedEvent(message);
}

void ShopTerminal::OnSkuDetailsSucceeded(const std::vector<engine::BillingProductDetails>& list)
{
    std::vector<PackDetails> details;
    for (const auto& d : list)
        details.push_back(to_pack(d));
    // An empty answer keeps the details saved earlier, though the event still goes out with the
    // empty list.
    if (!list.empty())
        PacksDetails = list;
    ShopEvents::querySkuDetailsSucceededEvent(details);
}

void ShopTerminal::OnSkuDetailsFailed(const std::string& message) { ShopEvents::querySkuDetailsFailedEvent(message); }

void ShopTerminal::OnQueryInventorySucceeded(const std::vector<engine::BillingPurchase>&,
                                             const std::vector<engine::BillingProductDetails>& list)
{
    // Unlike the details answer, this one replaces the saved list even when it is empty.
    PacksDetails = list;
    ShopEvents::queryInventorySucceededEvent();
}

void ShopTerminal::OnQueryInventoryFailed(const std::string& message) { ShopEvents::queryInventoryFailedEvent(message); }

void ShopTerminal::OnPurchaseSucceeded(const engine::BillingPurchase& purchase)
{
    ShopEvents::purchaseSucceededEvent(to_pack(purchase));
}

void ShopTerminal::OnPurchaseFailed(const std::string& message) { ShopEvents::purchaseFailedEvent(message); }

void ShopTerminal::OnConsumeSucceeded(const engine::BillingPurchase&) { ShopEvents::consumePurchaseSucceededEvent(); }

void ShopTerminal::OnConsumeFailed(const std::string& message) { ShopEvents::consumePurchaseFailedEvent(message); }

void ShopTerminal::on_enable()
{
    engine::BillingListener l;
    l.on_billing_supported = &OnBillingSupported;
    l.on_billing_not_supported = &OnBillingNotSupported;
    l.on_product_details_succeeded = &OnSkuDetailsSucceeded;
    l.on_product_details_failed = &OnSkuDetailsFailed;
    l.on_inventory_succeeded = &OnQueryInventorySucceeded;
    l.on_inventory_failed = &OnQueryInventoryFailed;
    l.on_purchase_succeeded = &OnPurchaseSucceeded;
    l.on_purchase_failed = &OnPurchaseFailed;
    l.on_consume_succeeded = &OnConsumeSucceeded;
    l.on_consume_failed = &OnConsumeFailed;
    // The returned id is kept because on_disable needs it to end the subscription; a terminal left
    // subscribed would go on passing answers while disabled.
    if (auto* s = billing())
        subscription_ = s->subscribe(std::move(l));
}

void ShopTerminal::on_disable()
{
    if (auto* s = billing(); s && subscription_)
        s->unsubscribe(subscription_);
    // 0 means no subscription, so a second on_disable does nothing.
    subscription_ = 0;
}

// ---- ShopEvents ----

ProcessWideRef<ShopEvents> ShopEvents::Events;

void ShopEvents::start() { Events = this; }

void ShopEvents::on_destroy()
{
    // Cleared only by the current holder: if another ShopEvents has started in the meantime, the
    // end of this one must not wipe it.
    if (Events == this)
        Events = nullptr;
}

// Product details are asked for only once billing is reported as supported; their answer is what
// fills the list with priced tiles.
void ShopEvents::billingSupportedEvent() { ShopTerminal::getPacksDetails(); }

void ShopEvents::billingNotSupportedEvent(const std::string& message)
{
    engine::log_info("billing is not supported: " + message);
    if (ShopManager* m = manager())
        m->ShowWithoutStore();
}

void ShopEvents::querySkuDetailsSucceededEvent(const std::vector<PackDetails>& details)
{
    for (const PackDetails& d : details)
        engine::log_info("Title = " + d.title + ", ProductId = " + d.productId + ", Type = " + d.type +
                         ", Description = " + d.description);
    if (ShopManager* m = manager())
        m->FillList(details);
    end_loading();
}

void ShopEvents::querySkuDetailsFailedEvent(const std::string& message)
{
    engine::log_warning("the store's product details did not come: " + message);
    end_loading();
    // This answer brings no packs to list, so Back in the dialog also leaves the shop.
    back_dialog(Zomiq::translate("ConnectionError", 20), true);
}

void ShopEvents::queryInventorySucceededEvent() { end_loading(); }

void ShopEvents::queryInventoryFailedEvent(const std::string& message)
{
    engine::log_warning("the store's inventory did not come: " + message);
    end_loading();
}

void ShopEvents::purchaseSucceededEvent(const PackPurchase& purchase)
{
    // Ended first, so that the loading sign also goes when the purchase is refused below.
    end_loading();
    const std::string refused = refusal(purchase);
    // A refused purchase is not recorded, credited or consumed here; the user sees only the
    // general failure text, and the reason goes to the log.
    if (!refused.empty()) {
        engine::log_warning("a purchase is not granted: " + refused);
        back_dialog(Zomiq::translate("BuyFailed", 20), false);
        return;
    }
    // Recorded ahead of the credit, so the same order reported again is stopped by refusal().
    GrantedOrders(active_prefs()).add(purchase.orderId);
    // Closing the dialog with Back takes down the particles that ShowParticles starts just below.
    Zomiq::ShowMessageDialog(Zomiq::translate("BuySucceeded", 20), Zomiq::translate("Back"), [] {
        if (ShopManager* m = manager())
            m->HideParticles();
    });
    if (ShopManager* m = manager()) {
        m->PurchaseDone(purchase);
        m->ShowParticles();
    }
    // A pack that stays owned cannot be bought again.
    ShopTerminal::ConsumePack(purchase.productId);
}

void ShopEvents::purchaseFailedEvent(const std::string& message)
{
    engine::log_warning("the purchase failed: " + message);
    end_loading();
    back_dialog(Zomiq::translate("BuyFailed", 20), false);
}

void ShopEvents::consumePurchaseSucceededEvent() { end_loading(); }

void ShopEvents::consumePurchaseFailedEvent(const std::string& message)
{
    engine::log_warning("the pack was not consumed: " + message);
    end_loading();
}

// ---- The scene ----

namespace {

void build_shop(engine::Scene&)
{
    Zomiq::init();
    engine::Object& root = screen_root();
    screen_band(root, 200);
    Object& title = place("Title", root, {{0.5f, 1}, {0, -12}, {500, 54}});
    add_label(title, Zomiq::translate("ShopTitle"), type_size::banner).set_color(engine::Color::white());

    Object& list = fill_parent("List", root);
    // Lines of tiles in a scroll list: only the lines in view exist.
    engine::ScrollList& packList = engine::make_scroll_list(list, "PackContainer", {.spacing = 0, .padding = 0});
    Object& packs = packList.object();
    packs.transform().stretch_to_parent();
    packs.transform().set_offset_min({0, 0});
    packs.transform().set_offset_max({0, -110});
    // The sizer sits on the scrolling object and measures that object's width, while ParentRect is
    // the list around it, whose margins it sets.
    auto& sizer = packs.add_component<ShopListSizeController>();
    sizer.ParentRect = &list.transform();

    Object& notice = place("Notice", root, {{0.5f, 0}, {0, 130}, {500, 70}});
    engine::Text& noticeText = add_label(notice, "", type_size::small);
    // Stays hidden unless ShowWithoutStore gives it a text.
    notice.set_active(false);

    Object& loading = place("Loading", root, {{0.5f, 0.5f}, {0, 0}, {300, 60}});
    add_label(loading, Zomiq::translate("ShopLoading"), type_size::body);

    Object& particles = fill_parent("Particles", root);
    const engine::Color colours[] = {palette::sun, palette::coral, palette::lavender, palette::teal};
    for (int i = 0; i < 12; ++i) {
        // The products and remainders scatter the sparks the same way on each visit, x from -230
        // to 229 and y from -300 to 299; spark 5 lands at (-205, -145).
        const float x = static_cast<float>((i * 97) % 460 - 230);
        const float y = static_cast<float>((i * 151) % 600 - 300);
        Object& star = place("Spark", particles, {{0.5f, 0.5f}, {x, y}, {26, 26}});
        star.add_component<engine::Image>().set_color(colours[i % 4]);
        star.add_component<Rotator>().rotation = {0, 0, static_cast<float>(2 + i % 3)};
    }
    particles.set_active(false);

    Object& back = place("BackButton", root, {{0.5f, 0}, {0, 22}, {260, 90}});
    add_picture_button(back, "button", palette::coral, Zomiq::translate("Back"), type_size::heading);

    Object& logic = engine::create_object("Shop");
    auto& shop = logic.add_component<ShopManager>();
    shop.LoadingGroup = &loading;
    shop.PackContainer = &packs;
    shop.Particles = &particles;
    shop.Notice = &noticeText;
    shop.sizeController = &sizer;
    // The lambda refers to the component itself, not to the local name, so it stays usable after
    // this function returns, for as long as the component lives.
    sizer.changed = [&shop] { shop.layOutPacks(); };
    // Billing answers reach the shop only through ShopEvents and this pointer; without it
    // manager() gives null and no tile is listed.
    logic.add_component<ShopEvents>().shopManager = &shop;
    logic.add_component<ShopTerminal>();
    back.get_component<engine::Button>()->on_click.bind([&shop] { shop.GoBack(); });
}

} // namespace

void register_shop_scenes(engine::Engine& e)
{
    // Only the builder is handed over here; the shop's objects are made when build_shop runs for
    // the scene.
    e.register_scene("ZomiqShop", build_shop);
    // The top scores' Next goes to "Market": the shop by another name.
    register_scene_redirect(e, "Market", "ZomiqShop");
}
