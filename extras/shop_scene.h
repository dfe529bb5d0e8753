#pragma once
// The shop: a grid of the coin and gem packs the store knows, each with its price; a tap buys the
// pack through the app store's billing service. ShopManager is the screen, ShopTerminal the
// bridge to the service, ShopEvents the reactions to its answers. A purchase is granted only when
// it is "Purchased", signed by the store for this app and not granted before; the pack is then
// consumed so that it can be bought again.

#include <functional>
#include <string>
#include <vector>

#include "core/data_models.h"
#include "core/process_wide.h"
#include "core/shared_records.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/services/billing.h"

namespace engine {
class Engine;
class GridLayoutGroup;
class Object;
class RectTransform;
class Text;
} // namespace engine

struct PackDetails {
    std::string title;
    std::string price;
    std::string type;
    std::string description;
    std::string productId;
};

struct PackPurchase {
    std::string packageName;
    std::string orderId;
    std::string productId;
    std::string developerPayload;
    std::string type;
    std::int64_t purchaseTime = 0;
    std::string purchaseState;
    std::string purchaseToken;
    std::string signature;
    std::string originalJson;
};

// Keeps the list's rectangle and square cells fitted to the screen every frame.
class ShopListSizeController : public engine::Component {
public:
    engine::RectTransform* ParentRect = nullptr;
    float ItemHeight = 0;
    int Columns = 0;
    // Called when the cell size or the column count changes.
    std::function<void()> changed;

    // Sets a line of tiles' grid to the current cells.
    void lay_out(engine::GridLayoutGroup& line) const;

protected:
    void update() override;
};

// One tile's parts.
class ShopLayoutModel : public engine::Component {
public:
    engine::Ref<engine::Object> Gem;
    engine::Ref<engine::Object> Coin;
    engine::Ref<engine::Text> Cost;
    engine::Ref<engine::Text> Amount;
    ShopListSizeController* SizeController = nullptr;

    // A tile copied for another line of the list points at its own parts.
    void on_copied(const engine::ObjectCopy& copy) override;
};

class ShopManager : public engine::Component {
public:
    engine::Ref<engine::Object> LoadingGroup;
    engine::Ref<engine::Object> PackContainer;
    engine::Ref<engine::Object> Particles;
    engine::Ref<engine::Text> Notice; // a plain line when the store cannot sell
    ShopListSizeController* sizeController = nullptr;
    bool isLoading = false;
    StatusAlignmentKind savedAlignment = StatusAlignmentKind::TopRight;

    void FillList(const std::vector<PackDetails>& details);
    // Grants the pack of an already checked purchase; false for a product id of no pack.
    bool PurchaseDone(const PackPurchase& purchase);
    void ShowParticles();
    void HideParticles();
    void GoBack();
    void OnBuyClick(const std::string& productId);
    // Without a store: the packs of the settings, with no price, that only say so when tapped.
    void ShowWithoutStore();
    // The packs' tiles stand in lines of a scroll list, which the cell size and column count
    // lay out; only the lines in view exist.
    void layOutPacks();
    std::size_t packCount() const;
    // The tile of pack `index` (in the list's order), or null while its line is not built.
    engine::Object* tile(std::size_t index) const;

protected:
    void start() override;
    void update() override;

private:
    engine::Routine ShopWalletBarRoutine();
    struct Offer {
        IAPModel pack;
        std::string price;
        bool withStore = true; // false: a tap only says there is no store
    };
    engine::Object& makeTile(engine::Object& line);
    void showTile(engine::Object& tile, const Offer& offer);
    std::vector<Offer> offers_;
    engine::Ref<engine::Object> lineOriginal;
};

class ShopTerminal : public engine::Component {
public:
    // Shared by every bridge, for the whole process.
    static ProcessWide<std::vector<std::string>> Skus;
    static ProcessWide<bool> AndroidStore;
    static ProcessWide<bool> isSupported;
    static ProcessWide<std::vector<engine::BillingProductDetails>> PacksDetails;

    bool storeFlag = true;

    static void init();
    static void getPacksDetails();
    // Asks for the details again and gives the ones held now; the new ones come later.
    static std::vector<engine::BillingProductDetails> getSavedPacksDetails();
    static void queryInventory();
    static void buyPack(const std::string& productId);
    // The pack at that place of Skus; an index outside it asks for nothing (logged).
    static void buyPack(int index);
    static void ConsumePack(const std::string& productId);
    static void ConsumePack(int index);
    static bool isBillingSupported() { return isSupported; }
    static std::vector<std::string> BuildSkuList();

    // The service's ten answers, each handed on to ShopEvents.
    static void OnBillingSupported();
    static void OnBillingNotSupported(const std::string& message);
    static void OnSkuDetailsSucceeded(const std::vector<engine::BillingProductDetails>& list);
    static void OnSkuDetailsFailed(const std::string& message);
    static void OnQueryInventorySucceeded(const std::vector<engine::BillingPurchase>& purchases,
                                          const std::vector<engine::BillingProductDetails>& list);
    static void OnQueryInventoryFailed(const std::string& message);
    static void OnPurchaseSucceeded(const engine::BillingPurchase& purchase);
    static void OnPurchaseFailed(const std::string& message);
    static void OnConsumeSucceeded(const engine::BillingPurchase& purchase);
    static void OnConsumeFailed(const std::string& message);

protected:
    void on_enable() override;
    void on_disable() override;
    void start() override;

private:
    static void askForPack(const std::string& productId, void (engine::BillingService::*request)(const std::string&));
    static void askForPackAt(int index, void (engine::BillingService::*request)(const std::string&));
    int subscription_ = 0;
};

class ShopEvents : public engine::Component {
public:
    ShopManager* shopManager = nullptr;
    static ProcessWideRef<ShopEvents> Events;

    static void billingSupportedEvent();
    static void billingNotSupportedEvent(const std::string& message);
    static void querySkuDetailsSucceededEvent(const std::vector<PackDetails>& details);
    static void querySkuDetailsFailedEvent(const std::string& message);
    static void queryInventorySucceededEvent();
    static void queryInventoryFailedEvent(const std::string& message);
    static void purchaseSucceededEvent(const PackPurchase& purchase);
    static void purchaseFailedEvent(const std::string& message);
    static void consumePurchaseSucceededEvent();
    static void consumePurchaseFailedEvent(const std::string& message);

protected:
    void start() override;
    void on_destroy() override;
};

// The pack of a product id, or null.
const IAPModel* FindPack(const std::string& productId);

// Replaces the plain "ZomiqShop" screen with the shop.
void register_shop_scenes(engine::Engine& e);
