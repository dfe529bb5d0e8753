/*
 * Plays the shop scene against a scripted billing service and checks what reaches the player:
 * tiles, wallet, dialogs and the way back. The fixture puts a test public key in the settings,
 * hands the service to the billing module and registers the scenes; open_shop() then queues the
 * store's answers before it loads the scene, because the shop asks for them while it starts. Later
 * events go in through the service's send(), and a few frames must pass before their effect shows.
 * Purchases are signed with one key shared by the whole run, so a test can spoil the text, the
 * signature, the state or the order id separately.
 */
#include <memory>
#include <string>
#include <vector>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "core/from_zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/utf.h"
#include "engine/services/service_modules.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "extras/purchase_check.h"
#include "extras/shop_scene.h"
#include "shell/message_canvas_controller.h"
#include "shell/shell_fixture.h"
#include "support/scripted_billing.h"

namespace {

using test_support::ScriptedBilling;
using Request = ScriptedBilling::Request;

constexpr const char* kGemA = "com.briscastudio.pelorin.gemA";
constexpr const char* kGemB = "com.briscastudio.pelorin.gemB";
constexpr const char* kGemC = "com.briscastudio.pelorin.gemC";

// An RSA key made for the test run; the shop gets its public half as its setting.
struct TestKey {
    // The struct owns the key. test_key() hands out a reference to the one instance, so the
    // destructor frees it once, at the end of the run.
    EVP_PKEY* key = EVP_RSA_gen(2048);
    ~TestKey() { EVP_PKEY_free(key); }

    // Writes the public half as PEM text into a memory BIO and copies it out.
    std::string public_pem() const
    {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key);
        char* data = nullptr;
        // The pointer leads into the BIO's own buffer, which has no closing zero to rely on, so
        // the string is built from pointer and length, and before BIO_free() releases that buffer.
        const long n = BIO_get_mem_data(bio, &data);
        std::string pem(data, static_cast<std::size_t>(n));
        BIO_free(bio);
        return pem;
    }
    // Gives a SHA-1 RSA signature of the text as Base64 on a single line. It covers the exact
    // bytes, so one changed space makes it fail.
    std::string sign(const std::string& text) const
    {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        std::size_t length = 0;
        EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, key);
        // With no output buffer this call only reports the room needed: 256 bytes for a 2048-bit
        // key. The second call signs and sets the length really used.
        EVP_DigestSign(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        std::vector<unsigned char> signature(length);
        EVP_DigestSign(ctx, signature.data(), &length, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        EVP_MD_CTX_free(ctx);
        // Base64 turns every 3 bytes, the last group padded, into 4 characters: 256 bytes give
        // (256 + 2) / 3 = 86 groups, so 344 characters. EVP_EncodeBlock also writes a closing
        // zero, which lands on the string's own terminator.
        std::string base64(4 * ((length + 2) / 3), '\0');
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), signature.data(), static_cast<int>(length));
        return base64;
    }
};

// Signing and checking must use the same pair, so everything takes the key from here.
const TestKey& test_key()
{
    // Made at the first call and kept, since generating an RSA key is slow and several tests sign
    // with it.
    static const TestKey key;
    return key;
}

engine::BillingProductDetails product(const std::string& id, const std::string& price)
{
    return {"Pack " + id, price, "inapp", "A pack", id};
}

    // A purchase as the store signs it.
engine::BillingPurchase signed_purchase(const std::string& id, const std::string& order,
                                 engine::BillingPurchaseState state = engine::BillingPurchaseState::Purchased)
{
    engine::BillingPurchase p;
    p.orderId = order;
    p.productId = id;
    p.purchaseState = state;
    // The state is not part of the signed text. A canceled or refunded purchase therefore carries
    // a valid signature, and a test that sees it refused knows the state was the reason.
    p.originalJson = R"({"orderId":")" + order + R"(","productId":")" + id + R"("})";
    p.signature = test_key().sign(p.originalJson);
    return p;
}

// Fixture with a scripted store, shortcuts to the parts of the shop's screen and a signer for
// purchases. The shortcuts look objects up afresh at each call, so they stay right after a scene
// is loaded again.
class ShopTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The key has to be in the settings before a purchase arrives, or no signature made by
        // test_key() would match.
        FromZomiq::get().ShopPublicKey = test_key().public_pem();
        auto scripted = std::make_unique<ScriptedBilling>();
        // The plain pointer is taken before the move, which leaves `scripted` empty. The module
        // owns the service from then on.
        billing = scripted.get();
        eng().module<engine::BillingModule>().set_service(std::move(scripted));
        register_shop_scenes(eng());
    }

    // Opens the shop with a store that sells the given products.
    void open_shop(std::vector<engine::BillingProductDetails> products)
    {
        // Both answers are queued before the load, as the scene makes its requests while it opens.
        billing->answer(Request::SetUp, engine::BillingEvent::supported());
        billing->answer(Request::ProductDetails, engine::BillingEvent::product_details(std::move(products)));
        Zomiq::LoadScene("ZomiqShop");
        // Gives the queued answers time to arrive and the tiles time to be built.
        run_for(2);
    }
    // A part of the shop's screen, shown or not.
    engine::Object* part(const char* name) { return engine::find_object("Canvas")->find_child(name); }
    engine::Object* packs() { return part("List/PackContainer"); }
    ShopManager& shop() { return *engine::find_object("Shop")->get_component<ShopManager>(); }
    MessageCanvasController& dialog() { return *core().messageAlert->get_component<MessageCanvasController>(); }
    std::string dialog_text() { return engine::to_utf8(dialog().MessageText->text()); }
    // `part` is a path below the tile, such as "CostBG/Cost", and must name an object with a Text.
    std::string tile_text(int i, const char* part)
    {
        return engine::to_utf8(shop().tile(i)->find_child(part)->get_component<engine::Text>()->text());
    }
    bool tile_shows(int i, const char* icon) { return shop().tile(i)->find_child(icon)->active_self(); }

    engine::BillingPurchase purchase(const std::string& id, const std::string& order) { return signed_purchase(id, order); }
    // Counts over the service's whole request history, so the number starts at zero only after a
    // new SetUp().
    int consumes()
    {
        int n = 0;
        for (const auto& r : billing->requests())
            n += r.request == Request::Consume ? 1 : 0;
        return n;
    }

    // Not owned. It must not be used once a test gives the module another service, as the tests
    // without a store do.
    ScriptedBilling* billing = nullptr;
};

// The store answers with four products, one of which the settings don't know. That one is logged
// and gets no tile, and the others close up without a gap, so the store's second known product is
// tile 1.
TEST_F(ShopTest, TilesFollowTheStoresOrderWithTheirIconAmountAndPrice)
{
    open_shop({product(kGemC, "$2.99"), product("com.other.pack", "$9"), product(kGemA, "$0.99"),
               product(kGemB, "$1.99")});
    // Stops here on a wrong count, because the loop below reads tiles 0 to 2 without a check.
    ASSERT_EQ(shop().packCount(), 3u);
    struct Row {
        const char* amount;
        const char* price;
        // True when the pack pays gems. The tile shows exactly one of its two icons, so the loop
        // expects the Coin icon to be the opposite.
        bool gem;
    } rows[] = {{"80", "$2.99", false}, {"5", "$0.99", true}, {"40", "$1.99", false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tile_text(i, "Amount"), rows[i].amount);
        EXPECT_EQ(tile_text(i, "CostBG/Cost"), rows[i].price);
        EXPECT_EQ(tile_shows(i, "Gem"), rows[i].gem);
        EXPECT_EQ(tile_shows(i, "Coin"), !rows[i].gem);
    }
    EXPECT_TRUE(logged_containing("com.other.pack"));
    EXPECT_FALSE(shop().isLoading);
    EXPECT_FALSE(part("Loading")->active_self());
}

TEST_F(ShopTest, AnEmptyAnswerBuildsNoTilesAndKeepsTheLastDetails)
{
    // The held details are static and outlive a scene. One entry is planted so that the test can
    // tell "left alone" from "replaced by nothing".
    ShopTerminal::PacksDetails = {product(kGemA, "$1")};
    open_shop({});
    EXPECT_EQ(shop().packCount(), 0u);
    EXPECT_FALSE(shop().isLoading);
    EXPECT_EQ(ShopTerminal::PacksDetails->size(), 1u);
}

TEST_F(ShopTest, TheGridFitsTheScreenWithAGapAtEachSide)
{
    struct Case {
        // A screen wider than it is high gets 3 columns and any other gets 2: 800 x 800 still
        // counts as upright, while 1001 x 600 is wide.
        engine::Vec2 screen;
        int columns;
    } cases[] = {{{540, 960}, 2}, {{1080, 1920}, 2}, {{1920, 1080}, 3}, {{800, 800}, 2}, {{1001, 600}, 3}};
    open_shop({product(kGemA, "$1")});
    float portrait_cell = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
        eng().set_screen_size(c.screen);
        // The new size reaches the grid only when frames run.
        frames(2);
        auto* grid = shop().tile(0)->parent()->get_component<engine::GridLayoutGroup>();
        EXPECT_EQ(grid->constraint_count, c.columns);
        EXPECT_FLOAT_EQ(grid->cell_size.x, grid->cell_size.y);
        // The cells and the gaps between and beside them fill the list's width, in its units.
        const float width = packs()->transform().rect().width;
        // The full width taken: cells, the gaps between them (one fewer than the columns) and both
        // side paddings.
        const float used = grid->cell_size.x * static_cast<float>(c.columns) + grid->spacing.x * static_cast<float>(c.columns - 1)
            + grid->padding.left + grid->padding.right;
        EXPECT_LE(used, width);
        // Less than one unit per column may stay unused. With 3 columns, `used` must be above
        // width - 3 and at most width.
        EXPECT_GT(used, width - static_cast<float>(c.columns));
        EXPECT_GT(grid->padding.left, 0);
        EXPECT_GT(grid->padding.right, 0);
        // A larger window of the same shape shows the same layout, only sharper.
        if (c.screen.x == 540) {
            // The 540 case must stay ahead of the 1080 case in the table, since it stores the cell
            // size the latter is compared with. Both are 9:16.
            portrait_cell = grid->cell_size.x;
        } else if (c.screen.x == 1080) {
            EXPECT_FLOAT_EQ(grid->cell_size.x, portrait_cell);
        }
    }
}

// What a purchase event grants, what it says and whether the pack is consumed.
TEST_F(ShopTest, APurchaseIsGrantedOnlyWhenPurchasedSignedAndNew)
{
    // One purchase event and its expected outcome. `coins` and `gems` are changes of the wallet,
    // not totals, and `consumed` is the number of consume requests.
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas can capture nothing and get the fixture and the
        // order id as arguments.
        engine::BillingPurchase (*make)(ShopTest&, const std::string&);
        int coins;
        int gems;
        const char* message;
        int consumed;
    };
    const Case cases[] = {
        {"success", [](ShopTest&, const std::string& o) { return signed_purchase(kGemA, o); }, 0, 5, "BuySucceeded", 1},
        {"coins", [](ShopTest&, const std::string& o) { return signed_purchase(kGemB, o); }, 40, 0, "BuySucceeded", 1},
        {"cancel", [](ShopTest&, const std::string& o) { return signed_purchase(kGemA, o, engine::BillingPurchaseState::Canceled); }, 0,
         0, "BuyFailed", 0},
        {"refund", [](ShopTest&, const std::string& o) { return signed_purchase(kGemA, o, engine::BillingPurchaseState::Refunded); }, 0,
         0, "BuyFailed", 0},
        {"bad signature",
         [](ShopTest&, const std::string& o) {
             // Signed for one pack, then the text is swapped for one that names another. The
             // signature is well formed but belongs to the old text.
             auto p = signed_purchase(kGemA, o);
             p.originalJson = R"({"orderId":")" + o + R"(","productId":")" + std::string(kGemC) + R"("})";
             return p;
         },
         0, 0, "BuyFailed", 0},
        {"missing signature",
         [](ShopTest&, const std::string& o) {
             auto p = signed_purchase(kGemA, o);
             p.signature.clear();
             return p;
         },
         0, 0, "BuyFailed", 0},
        {"unknown product", [](ShopTest&, const std::string& o) { return signed_purchase("com.other.pack", o); }, 0, 0, "BuyFailed", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with a fresh fixture, so dialogs, particles and the request count of
        // the case before can't leak in. The pair keeps GoogleTest's own SetUp() and TearDown()
        // around the body balanced.
        TearDown();
        SetUp();
        open_shop({product(kGemA, "$1"), product(kGemB, "$2")});
        const int coins = Zomiq::GetCoin();
        const int gems = Zomiq::GetGem();
        // The case name makes the order id unique, so the rule against replayed orders can't be
        // what refuses a case.
        billing->send(engine::BillingEvent::purchased(c.make(*this, std::string("order ") + c.name)));
        frames(2);
        EXPECT_EQ(Zomiq::GetCoin() - coins, c.coins);
        EXPECT_EQ(Zomiq::GetGem() - gems, c.gems);
        EXPECT_EQ(dialog_text(), c.message);
        EXPECT_EQ(consumes(), c.consumed);
        // The particles go with a grant: they show in the cases that also consume the pack.
        EXPECT_EQ(part("Particles")->active_self(), c.consumed == 1);
    }
}

// The first "o-7" pays 5 gems, the same id in a second visit pays nothing, and "o-8" brings the
// total to 10. The memory of granted orders must therefore outlive the scene.
TEST_F(ShopTest, AReplayedOrderGrantsNothingEvenInALaterVisit)
{
    open_shop({product(kGemA, "$1")});
    billing->send(engine::BillingEvent::purchased(purchase(kGemA, "o-7")));
    frames(2);
    // Closing the dialog also puts the particles away.
    dialog().YesButton->click();
    EXPECT_FALSE(part("Particles")->active_self());
    EXPECT_EQ(Zomiq::GetGem(), 5);
    Zomiq::LoadScene("start");
    run_for(2);
    open_shop({product(kGemA, "$1")});
    billing->send(engine::BillingEvent::purchased(purchase(kGemA, "o-7")));
    run_for(1);
    EXPECT_EQ(Zomiq::GetGem(), 5);
    EXPECT_TRUE(logged_containing("granted before"));
    // Same product, new order id: it is the order that may be paid once, not the pack.
    billing->send(engine::BillingEvent::purchased(purchase(kGemA, "o-8")));
    frames(2);
    EXPECT_EQ(Zomiq::GetGem(), 10);
}

TEST_F(ShopTest, ATapBuysThatPackAndAFailureKeepsTheShopOpen)
{
    open_shop({product(kGemB, "$2"), product(kGemA, "$1")});
    // Queued before the tap, yet delivered only when frames run. That leaves a moment in which the
    // shop can be seen loading.
    billing->answer(Request::Purchase, engine::BillingEvent::failure(engine::BillingEventKind::PurchaseFailed, "no"));
    // The store named kGemB first, so tile 1 is kGemA. The request checked below must follow the
    // tile's own pack and not the order of the settings.
    shop().tile(1)->get_component<engine::Button>()->click();
    EXPECT_TRUE(shop().isLoading);
    EXPECT_EQ(billing->requests().back().request, Request::Purchase);
    EXPECT_EQ(billing->requests().back().product_ids, std::vector<std::string>{kGemA});
    frames(2);
    EXPECT_FALSE(shop().isLoading);
    EXPECT_EQ(dialog_text(), "BuyFailed");
    // After a failed purchase this button only closes the dialog; after failed product details it
    // leaves the shop.
    dialog().NoButton->click();
    run_for(1);
    EXPECT_EQ(eng().active_scene_name(), "ZomiqShop");
}

TEST_F(ShopTest, TheBridgesOtherRequestsAskForThePacksOfTheSettings)
{
    open_shop({product(kGemA, "$1")});
    // The ids come from the settings, so there are three although this store sells one product.
    const std::vector<std::string> skus = ShopTerminal::Skus;
    ASSERT_EQ(skus.size(), 3u);
    const std::size_t before = billing->requests().size();

    // Returns the details already held and also asks the store for new ones, which is the first of
    // the four requests counted below.
    EXPECT_EQ(ShopTerminal::getSavedPacksDetails().size(), 1u);
    ShopTerminal::queryInventory();
    ShopTerminal::buyPack(2);
    ShopTerminal::ConsumePack(0);
    // Valid packs are 0 to 2. Index 3 here and -1 below are dropped without a request, so six
    // calls make four requests.
    ShopTerminal::buyPack(3);
    ShopTerminal::ConsumePack(-1);
    const auto& made = billing->requests();
    ASSERT_EQ(made.size(), before + 4);
    const std::pair<Request, std::vector<std::string>> expected[] = {
        {Request::ProductDetails, skus},
        {Request::Inventory, skus},
        {Request::Purchase, {skus[2]}},
        {Request::Consume, {skus[0]}},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made[before + i].request, expected[i].first);
        EXPECT_EQ(made[before + i].product_ids, expected[i].second);
    }

    // An inventory answer replaces the held details, even with none.
    billing->send(engine::BillingEvent::inventory({}, {}));
    frames(2);
    EXPECT_TRUE(ShopTerminal::PacksDetails->empty());
    EXPECT_FALSE(shop().isLoading);
}

TEST_F(ShopTest, WithoutAStoreThePacksOnlySaySoAndNothingIsAsked)
{
    // From here the shop talks to this service, and `billing` is out of use for the rest of the
    // test.
    eng().module<engine::BillingModule>().set_service(std::make_unique<engine::DesktopBilling>());
    Zomiq::LoadScene("ZomiqShop");
    run_for(2);
    // With no store to answer, the tiles are built from the settings' three packs.
    ASSERT_EQ(shop().packCount(), 3u);
    EXPECT_FALSE(ShopTerminal::isBillingSupported());
    EXPECT_TRUE(part("Notice")->active_self());
    shop().tile(0)->get_component<engine::Button>()->click();
    frames(2);
    EXPECT_EQ(dialog_text(), "ShopNoStore");
    EXPECT_EQ(Zomiq::GetGem(), 0);
    EXPECT_FALSE(shop().isLoading);
}

TEST_F(ShopTest, ProductDetailsFailureOffersBackWhichLeavesTheShop)
{
    billing->answer(Request::SetUp, engine::BillingEvent::supported());
    billing->answer(Request::ProductDetails,
                    engine::BillingEvent::failure(engine::BillingEventKind::ProductDetailsFailed, "down"));
    // Set before the load, this is the scene the dialog's button leads to. Leaving clears it, as
    // the last check shows.
    core().shopReturnScene = "start";
    Zomiq::LoadScene("ZomiqShop");
    run_for(2);
    EXPECT_EQ(dialog_text(), "ConnectionError");
    dialog().NoButton->click();
    run_for(2);
    EXPECT_EQ(eng().active_scene_name(), "start");
    EXPECT_TRUE(core().shopReturnScene.empty());
}

TEST_F(ShopTest, ALateAnswerAfterTheShopEndsReachesNoOne)
{
    open_shop({product(kGemA, "$1")});
    Zomiq::LoadScene("start");
    run_for(2);
    // Signed, new and for a known pack: it would pay 5 gems if the closed shop still listened.
    billing->send(engine::BillingEvent::purchased(purchase(kGemA, "o-9")));
    frames(2);
    EXPECT_EQ(Zomiq::GetGem(), 0);
}

// Calls the check directly, without a scene. The valid triple comes first, so each refusal below
// is due to the one argument that differs.
TEST(StoreSignature, AMalformedKeyOrSignatureIsRefused)
{
    const std::string data = "{}";
    const std::string good = test_key().sign(data);
    EXPECT_TRUE(VerifyStoreSignature(data, good, test_key().public_pem()));
    EXPECT_FALSE(VerifyStoreSignature(data, good, "not a key"));
    EXPECT_FALSE(VerifyStoreSignature(data, good, ""));
    EXPECT_FALSE(VerifyStoreSignature(data, "!!!!", test_key().public_pem()));
    EXPECT_FALSE(VerifyStoreSignature("{ }", good, test_key().public_pem())) << "another text";
    std::string wrapped = good;
    // Puts a line break in the middle of the 344 characters. The check has to skip it, while the
    // characters of "!!!!" above are outside the Base64 alphabet and are refused.
    wrapped.insert(wrapped.size() / 2, "\r\n");
    EXPECT_TRUE(VerifyStoreSignature(data, wrapped, test_key().public_pem())) << "Base64 over lines";
}

} // namespace

namespace {

// Where Back leads and how it leaves the wallet bar.
TEST_F(ShopTest, BackPlacesTheWalletBarAgainAndLeadsToTheRememberedSceneOnce)
{
    // An empty remembered name makes Back fall to "start".
    struct Case {
        const char* remembered;
        const char* expected;
    } cases[] = {{"ZomiqLeaderBoard", "ZomiqLeaderBoard"}, {"", "start"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        core().shopReturnScene = c.remembered;
        Zomiq::init();
        // Read before the shop opens, because the shop moves the bar to TopMiddle and Back must
        // return it to this value.
        const StatusAlignmentKind before = core().StatusAlignment;
        open_shop({product(kGemA, "$1")});
        EXPECT_EQ(core().StatusAlignment, StatusAlignmentKind::TopMiddle);
        auto* row = core().walletBar->get_component<engine::HorizontalLayoutGroup>();
        EXPECT_FLOAT_EQ(row->padding.top, 130);
        shop().GoBack();
        // Checked before any frame runs: GoBack() restores the bar within the call and does not
        // wait for the next scene.
        EXPECT_FLOAT_EQ(row->padding.top, 0);
        EXPECT_FLOAT_EQ(row->spacing, static_cast<float>(core().StatusPadding));
        EXPECT_EQ(core().StatusAlignment, before);
        run_for(2);
        EXPECT_EQ(eng().active_scene_name(), c.expected);
        EXPECT_TRUE(core().shopReturnScene.empty());
    }
}

// The top scores' Next goes to "Market", which is the shop by another name.
TEST_F(ShopTest, MarketLeadsToTheShop)
{
    eng().load_scene("Market");
    run_for(1);
    EXPECT_EQ(eng().active_scene_name(), "ZomiqShop");
}

} // namespace

// A shop of many packs builds only the lines of tiles in view; a tile far down still acts.
TEST_F(ShopTest, ManyPacksBuildOnlyTheLinesInViewAndAFarTileActs)
{
    eng().module<engine::BillingModule>().set_service(std::make_unique<engine::DesktopBilling>());
    // A copy, since the lists it comes from are overwritten below. It must not be empty, or the
    // remainder in the loop would divide by zero.
    const std::vector<IAPModel> settings = FromZomiq::get().IAPPacks;
    ASSERT_FALSE(settings.empty());
    std::vector<IAPModel> many = settings;
    while (many.size() < 400)
        many.push_back(settings[many.size() % settings.size()]);
    // The packs are the settings', which outlive this test.
    struct Restore {
        // The destructor puts the packs back in both places, also when an ASSERT leaves the test
        // early.
        std::vector<IAPModel> packs;
        ~Restore() { FromZomiq::get().IAPPacks = ZomiqCore::get().IAPPacks = packs; }
    } restore{settings};
    ZomiqCore::get().IAPPacks = many;
    FromZomiq::get().IAPPacks = many;
    Zomiq::LoadScene("ZomiqShop");
    run_for(2);
    ASSERT_EQ(shop().packCount(), 400u);
    auto* list = packs()->get_component<engine::ScrollList>();
    ASSERT_NE(list, nullptr);
    // 400 packs in 2 columns make 200 lines.
    EXPECT_EQ(list->row_count(), 200u);
    EXPECT_LT(list->built_row_count(), 12u);
    list->scroll_to(180);
    frames(1);
    EXPECT_LT(list->built_row_count(), 12u);
    ASSERT_NE(shop().tile(361), nullptr);
    EXPECT_EQ(tile_text(361, "Amount"), std::to_string(many[361].Amount));
    shop().tile(361)->get_component<engine::Button>()->click();
    frames(2);
    EXPECT_EQ(dialog_text(), "ShopNoStore");
}
