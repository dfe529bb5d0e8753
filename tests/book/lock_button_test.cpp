/*
 * Follows a locked book on the menu from its dimmed icon to its unlocking. A tap leads to the star
 * pane or, without one, straight to an internet check against a loopback server. The outcome
 * appears in the shared message box or opens a link, and a long enough absence after the link
 * unlocks the book. The unlock is kept in the store, so it carries over when a test opens the menu
 * again.
 */
#include "book/lock_button.h"

#include <chrono>

#include "book/book_texts.h"
#include "book/dialouge_box.h"
#include "book/give_star_pane.h"
#include "book/icon_clicker.h"
#include "book/lock_all.h"
#include "book/main_menu_ui.h"
#include "book/rate_star.h"
#include "book/shine_effect.h"
#include "book_fixture.h"
#include "engine/core/object.h"
#include "engine/services/service_modules.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/fake_server.h"

namespace {

using namespace std::chrono_literals;

class LockGateTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        server.on("/check", {200, "fine"});
    }
    // Ninety frames are 1.5 s, enough for the book icons, which appear one after another, to be in
    // place. The scene is loaded anew each time, so the helpers below look their objects up on
    // every call; do not keep a reference across this.
    void open_menu()
    {
        start_in("start");
        frames(90);
    }
    MainMenuUI& menu() { return *MainMenuUI::instance; }
    DialougeBox& box() { return *menu().dialougeBox->get_component<DialougeBox>(); }
    engine::Object& fish() { return *menu().allBooks[2]; }
    lockButton& lock() { return *fish().get_component<lockButton>(); }
    GiveStarPane& stars() { return *lock().starPanel; }
    engine::Image& picture() { return *fish().find_child("Image")->get_component<engine::Image>(); }
    bool busy() { return menu().loading->active_self(); }
    // Frames until `done`, letting the loopback answer arrive between them.
    bool run_with_network(const std::function<bool()>& done, int max_frames = 300)
    {
        auto& client = eng().module<engine::HttpModule>().client();
        for (int i = 0; i < max_frames && !done(); ++i) {
            if (client.in_flight())
                client.wait(10ms);
            frames(1);
        }
        return done();
    }
    // Stars count from 1 and buttons from 0: rate(5) presses button 4, then confirms the choice.
    void rate(int star)
    {
        stars().StarsButtons[static_cast<std::size_t>(star - 1)]->get_component<RateStar>()->OnStarCLick();
        stars().SetStarAndClose();
    }

    test_support::FakeServer server;
};

TEST_F(LockGateTest, ALockedBookIsDimmedWithItsLockAndDoesNotOpen)
{
    open_menu();
    EXPECT_FLOAT_EQ(picture().color().a, 0.6f);
    EXPECT_TRUE(lock().lockIcon->active_self());
    EXPECT_FALSE(fish().get_component<engine::Button>()->interactable());
    EXPECT_TRUE(lock().is_active_and_enabled());
}

TEST_F(LockGateTest, TheInternetCheckHasThreeOutcomes)
{
    test_support::FakeServer gone;
    // The address is taken while the server runs and the server is then stopped, so a connection
    // to it is refused at once. This stands for being offline.
    const std::string refused = gone.url("/check");
    gone.stop();
    // Answers after 3 s, well past the 0.5 s limit set below, so the check must give up before the
    // answer comes.
    server.on("/slow", {200, "late", "text/plain", 3000ms});
    struct Case {
        const char* what;
        std::string url;
        bool open;
        bool question;
    } cases[] = {
        {"online", server.url("/check"), false, true},
        {"offline", refused, false, false},
        {"no answer in time", server.url("/slow"), false, false},
        {"offline but open", refused, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_menu();
        // Without a star pane the check leads to the yes or no question. With one, five stars
        // would open the link directly.
        lock().starPanel.reset();
        lock().checkUrl = c.url;
        lock().checkTimeLimit = 0.5f;
        lock().open = c.open;
        lock().CheckNet();
        EXPECT_TRUE(busy());
        ASSERT_TRUE(run_with_network([&] { return !busy(); }));
        EXPECT_EQ(box().yesBtn->active_self(), c.question);
        EXPECT_EQ(box().okBtn->active_self(), !c.question);
        EXPECT_EQ(box().msgTxt->text_utf8(), book_text(c.question ? lock().msg : "menu-msg-1"));
        EXPECT_EQ(last_effect(), "Msg");
        EXPECT_FALSE(lock().isUnlocked);
    }
}

TEST_F(LockGateTest, ASecondTapDuringACheckRestartsItAndOnlyTheSecondReports)
{
    server.on("/slow", {200, "late", "text/plain", 3000ms});
    open_menu();
    lock().starPanel.reset();
    lock().checkTimeLimit = 0.3f;
    // Left alone, this check would run into its 0.3 s limit and show the alert. Only five frames
    // pass before the second one replaces it, so the Yes button at the end proves that the first
    // reported nothing.
    lock().checkUrl = server.url("/slow");
    lock().CheckNet();
    frames(5);
    lock().checkUrl = server.url("/check");
    lock().CheckNet();
    ASSERT_TRUE(run_with_network([&] { return !busy(); }));
    EXPECT_TRUE(box().yesBtn->active_self());
}

TEST_F(LockGateTest, YesAndALongAbsenceUnlockTheBookForGood)
{
    open_menu();
    lock().starPanel.reset();
    lock().checkUrl = server.url("/check");
    lock().CheckNet();
    ASSERT_TRUE(run_with_network([&] { return !busy(); }));
    box().DoAction();
    EXPECT_EQ(links, (std::vector<std::string>{lock().url}));
    // Stands for the time spent away at the link. The box needs more than five seconds, and the
    // next frame is the one that notices.
    eng().skip_real_time(6);
    frames(1);
    EXPECT_TRUE(lock().isUnlocked);
    EXPECT_FALSE(lock().is_active_and_enabled());
    EXPECT_FALSE(lock().lockIcon->active_self());
    EXPECT_FLOAT_EQ(picture().color().a, 1);
    EXPECT_TRUE(fish().get_component<engine::Button>()->interactable());
    EXPECT_EQ(store.get_int("unlock1", 0), 1);
    EXPECT_EQ(counted("BookUnlocked Little Fish"), 1);

    // On a second visit the book's state can come only from the store, since the scene has been
    // built again.
    open_menu();
    EXPECT_FLOAT_EQ(picture().color().a, 1);
    EXPECT_FALSE(lock().lockIcon->active_self());
    EXPECT_TRUE(fish().get_component<engine::Button>()->interactable());
    EXPECT_TRUE(fish().find_child("Image")->get_component<ShineEffect>()->enabled());
    fish().get_component<engine::Button>()->click();
    frames(2);
    EXPECT_EQ(scene(), "LittleFish");
}

TEST_F(LockGateTest, ATapOnTheLockedIconOpensTheStarPane)
{
    open_menu();
    const float out = stars().transform().local_position().y;
    lock().on_pointer_click({});
    frames(60);
    // The pane is compared with its resting place, so only the distance it rises matters.
    EXPECT_GT(stars().transform().local_position().y, out + 500);
    EXPECT_FALSE(busy()) << "no check before the stars are given";
}

TEST_F(LockGateTest, OneToFourStarsThankAndUnlockAtOnce)
{
    open_menu();
    lock().on_pointer_click({});
    // No star is chosen yet, so the rating cannot be confirmed; the first click on a star enables
    // the button.
    EXPECT_FALSE(stars().setStar->interactable());
    stars().StarsButtons[3]->get_component<RateStar>()->OnStarCLick();
    EXPECT_TRUE(stars().setStar->interactable());
    EXPECT_EQ(stars().starCount, 4);
    // Button 3 is the fourth star, and choosing it lights stars 0 to 3 and leaves the last one
    // dark.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(stars().StarsButtons[static_cast<std::size_t>(i)]->get_component<RateStar>()->starImage->active_self(), i < 4);
    stars().SetStarAndClose();
    EXPECT_TRUE(lock().isUnlocked);
    EXPECT_EQ(box().msgTxt->text_utf8(), book_text(stars().msgCode));
    EXPECT_EQ(counted("BookUnlocked Little Fish"), 1);
    // Four stars unlock without a link, an internet check or an absence; only five take the longer
    // way.
    EXPECT_TRUE(links.empty());
}

TEST_F(LockGateTest, FiveStarsOpenTheLinkWithoutAQuestionWhenOnline)
{
    struct Case {
        double away;
        bool unlocked;
    } cases[] = {{3, false}, {6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        open_menu();
        links.clear();
        lock().checkUrl = server.url("/check");
        rate(5);
        ASSERT_TRUE(run_with_network([&] { return !busy(); }));
        EXPECT_EQ(links, (std::vector<std::string>{lock().url}));
        // The Yes button may be active in a box that is off screen, so the question counts as
        // shown only if the box also stands above -500.
        EXPECT_FALSE(box().yesBtn->active_self() && box().transform().local_position().y > -500);
        eng().skip_real_time(c.away);
        frames(1);
        EXPECT_EQ(lock().isUnlocked, c.unlocked);
    }
}

TEST_F(LockGateTest, FiveStarsOfflineShowTheNoConnectionAlertAndStayLocked)
{
    test_support::FakeServer gone;
    const std::string refused = gone.url("/check");
    gone.stop();
    open_menu();
    lock().checkUrl = refused;
    rate(5);
    ASSERT_TRUE(run_with_network([&] { return !busy(); }));
    EXPECT_EQ(box().msgTxt->text_utf8(), "No internet right now. Please try again later.");
    EXPECT_TRUE(links.empty());
    EXPECT_FALSE(lock().isUnlocked);
}

TEST_F(LockGateTest, AnotherTappableObjectForwardsItsTapsToTheLock)
{
    open_menu();
    lock().starPanel.reset();
    lock().checkUrl = server.url("/check");
    engine::Object& sign = engine::create_object("sign");
    sign.add_component<IconClicker>().btnLock = &lock();
    // The tap goes to an object that is not the book, yet the lock must start the same check as if
    // it had been tapped itself.
    sign.get_component<IconClicker>()->on_pointer_click({});
    EXPECT_TRUE(busy());
    ASSERT_TRUE(run_with_network([&] { return !busy(); }));
    EXPECT_TRUE(box().yesBtn->active_self());
}

TEST_F(LockGateTest, LockAllLocksTheTenDevelopmentKeysFromTheNextVisit)
{
    store.set_int("unlock1", 1);
    store.set_int("little-cloud", 1);
    engine::Object& o = engine::create_object("dev");
    o.add_component<lockAll>();
    eng().input().press_key(engine::Key::Escape);
    frames(1);
    for (int d = 0; d <= 9; ++d)
        EXPECT_EQ(store.get_int("unlock" + std::to_string(d), -1), 0);
    // A key outside the unlock0 to unlock9 range keeps its value.
    EXPECT_EQ(store.get_int("little-cloud", 0), 1);
}

TEST_F(LockGateTest, TheShippedMenuNeverRelocks)
{
    store.set_int("unlock1", 1);
    open_menu();
    // The same key press as in the test above, but with no lockAll added to the scene, so the
    // stored unlock must survive.
    eng().input().press_key(engine::Key::Escape);
    frames(1);
    EXPECT_EQ(store.get_int("unlock1", 0), 1);
}

} // namespace
