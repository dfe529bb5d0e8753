/*
 * Opens the start menu through the shared book fixture and checks what a visitor meets there: the
 * language panel, the icons coming in, the ways out to other scenes and the message box. The store
 * outlives a reopening of the menu, which is how first and later visits differ. The last tests
 * follow the box as it opens a link and then waits for the player to come back. Time away is
 * simulated by skipping real time, and the box reacts on the next frame.
 */
#include "book/main_menu_ui.h"

#include "book/dialouge_box.h"
#include "book/lock_button.h"
#include "book_fixture.h"
#include "core/safe_var.h"
#include "core/zomiq_core.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "fx/anim.h"

namespace {

class MainMenuTest : public BookTest {
protected:
    MainMenuUI& menu() { return *MainMenuUI::instance; }
    DialougeBox& box() { return *menu().dialougeBox->get_component<DialougeBox>(); }
    float panel_y() { return menu().langPanel->transform().local_position().y; }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    engine::Object& icon(std::size_t i) { return *menu().allBooks[i]; }
};

TEST_F(MainMenuTest, TheLanguagePanelComesInOnTheFirstVisitOnly)
{
    start_in("start");
    // Where the panel rests off screen, taken before it has had time to move. Both visits are
    // measured against it.
    const float out = panel_y();
    seconds(1.5);
    EXPECT_GT(panel_y(), out + 250) << "in on the first visit";
    EXPECT_EQ(store.get_int("FirstTime", 0), 1);
    start_in("start");
    seconds(1.5);
    // The first visit has stored FirstTime, and that alone keeps the panel out.
    EXPECT_NEAR(panel_y(), out, 1) << "out on the next, though no language was chosen";
}

TEST_F(MainMenuTest, ChoosingALanguageStoresItAndOpensTheMenuAgain)
{
    start_in("start");
    seconds(1.5);
    engine::Object* persian = menu().langPanel->find_child("Language1");
    ASSERT_NE(persian, nullptr);
    persian->get_component<engine::Button>()->click();
    EXPECT_EQ(Zomiq::GetLang(), 1);
    frames(2);
    EXPECT_EQ(scene(), "start");
}

TEST_F(MainMenuTest, EveryVisitCountsOnceAndUnpauses)
{
    for (int visit = 1; visit <= 3; ++visit) {
        // Imitates arriving from a paused book; the menu must set the clock going again or its own
        // animations would stand still.
        eng().clock().set_time_scale(0);
        start_in("start");
        frames(1);
        EXPECT_EQ(eng().clock().time_scale(), 1);
        EXPECT_EQ(counted("KidsBookStarted"), visit);
    }
}

TEST_F(MainMenuTest, TheBookIconsBounceInAThirdOfASecondApartWithABlip)
{
    start_in("start");
    ASSERT_EQ(menu().allBooks.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(icon(i).active_self());
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The icons come 18 frames apart, so 25 are enough for the next one but not for the one
        // after it.
        ASSERT_TRUE(run_until([&] { return icon(i).active_self(); }, 25));
        // Measured from the engine's start: 0.3, 0.6 and 0.9 s, give or take about two frames.
        EXPECT_NEAR(eng().clock().time(), 0.3 * static_cast<double>(i + 1), 0.04);
        EXPECT_EQ(last_effect(), "Blip");
        const float pitch = AudioManager::instance->audio->pitch();
        EXPECT_GE(pitch, 0.7f);
        EXPECT_LE(pitch, 1.1f);
    }
}

TEST_F(MainMenuTest, ABookIconOpensItsBookWithTheTransitionAndTheMusicFading)
{
    start_in("start");
    seconds(1.5);
    icon(0).get_component<engine::Button>()->click();
    EXPECT_EQ(last_effect(), "Transition");
    frames(2);
    EXPECT_EQ(scene(), "LittleCloud");
    seconds(1);
    // Checked a second into the book's scene, so the fade has to finish although the menu that
    // began it is gone.
    EXPECT_FALSE(AudioManager::instance->musicAudio->is_playing());
}

TEST_F(MainMenuTest, AboutAndQuit)
{
    start_in("start");
    menu().Quit();
    // The fixture only counts the request, so the test can go on to open the About scene.
    EXPECT_EQ(quits, 1);
    menu().OpenAbout();
    frames(2);
    EXPECT_EQ(scene(), "About");
}

TEST_F(MainMenuTest, TheMessageTextIsShapedAndWrappedOnlyForPersian)
{
    start_in("start");
    const std::string persian = "کتاب را باز کن";
    struct Case {
        int lang;
        bool shaped;
    } cases[] = {{0, false}, {2, false}, {1, true}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        // Choosing a language reloads its tables.
        Zomiq::SetLang(c.lang);
        // Must come after SetLang, whose reload of the tables would drop the entry.
        ZomiqCore::get().gameTexts["greeting"] = persian;
        box().ShowAlert("greeting");
        EXPECT_EQ(box().msgTxt->text_utf8() == persian, !c.shaped);
        // Shaped lines are kept as the shaper wrapped them.
        EXPECT_EQ(box().msgTxt->horizontal_overflow() == engine::HorizontalOverflow::Overflow, c.shaped);
    }
    Zomiq::SetLang(0);
    // Texts are looked up in the language tables first, then among the storybook's own, and a key
    // found in neither is shown as it stands.
    box().ShowAlert("no-such-key");
    EXPECT_EQ(box().msgTxt->text_utf8(), "no-such-key");
    box().ShowAlert("end-title");
    EXPECT_EQ(box().msgTxt->text_utf8(), "The End") << "the storybook's own texts";
    ZomiqCore::get().gameTexts["end-title"] = "Finished";
    box().ShowAlert("end-title");
    EXPECT_EQ(box().msgTxt->text_utf8(), "Finished") << "the language files win";
}

TEST_F(MainMenuTest, TheBoxUnlocksItsTargetOnTheFirstFrameAfterMoreThanFiveSecondsAway)
{
    start_in("start");
    seconds(1.5);
    lockButton* lock = icon(2).get_component<lockButton>();
    ASSERT_NE(lock, nullptr);
    box().SetUpMsg("book-lock-question", "https://example.com/rate", lock, false);
    EXPECT_EQ(last_effect(), "Msg");
    EXPECT_TRUE(box().yesBtn->active_self());
    EXPECT_FALSE(box().okBtn->active_self());
    box().DoAction();
    EXPECT_EQ(links, (std::vector<std::string>{"https://example.com/rate"}));
    EXPECT_TRUE(box().waitingForReturn);

    eng().skip_real_time(4);
    frames(1);
    EXPECT_FALSE(lock->isUnlocked);
    EXPECT_TRUE(box().waitingForReturn);
    // The frame that follows adds its own 1/60 s, which makes the gap exactly five seconds.
    // Together with the four before it that is nine seconds, yet the book stays locked: each gap
    // between frames is judged by itself and they are not added up.
    eng().skip_real_time(5.0 - 1.0 / 60);
    frames(1);
    EXPECT_FALSE(lock->isUnlocked) << "exactly five seconds is not enough";
    box().ShowAlert("menu-msg-1");
    EXPECT_TRUE(box().waitingForReturn) << "an alert keeps the waiting";
    eng().skip_real_time(6);
    frames(1);
    EXPECT_TRUE(lock->isUnlocked);
    EXPECT_FALSE(box().waitingForReturn);
}

TEST_F(MainMenuTest, NoOrOkEndsTheWaiting)
{
    start_in("start");
    seconds(1.5);
    lockButton* lock = icon(2).get_component<lockButton>();
    box().SetUpMsg("q", "https://example.com/rate", lock, false);
    box().DoAction();
    // Brings the box up again while it is still waiting from the first link, so that there is
    // something to dismiss.
    box().SetUpMsg("q", "https://example.com/rate", lock, false);
    box().HideBox();
    EXPECT_EQ(last_effect(), "Click");
    EXPECT_FALSE(box().waitingForReturn);
    // Would be long enough to unlock the book if the box were still waiting.
    eng().skip_real_time(6);
    frames(1);
    EXPECT_FALSE(lock->isUnlocked);
}

TEST_F(MainMenuTest, OpeningDirectlyShowsNoBoxAndWaits)
{
    start_in("start");
    seconds(1.5);
    lockButton* lock = icon(2).get_component<lockButton>();
    const std::string before = last_effect();
    // The last argument skips the question: the link opens within this call, with no need for
    // DoAction, and the lock is remembered for the return. An unchanged last sound shows that no
    // box came up.
    box().SetUpMsg("q", "https://example.com/visit", lock, true);
    EXPECT_EQ(links, (std::vector<std::string>{"https://example.com/visit"}));
    EXPECT_EQ(last_effect(), before);
    EXPECT_TRUE(box().waitingForReturn);
    EXPECT_EQ(box().pendingBook.get(), lock);
}

} // namespace
