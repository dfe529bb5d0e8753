/*
 * Walks through the storybook as a reader would, by tapping the screen centre of real buttons and
 * waiting for the named scene to come up. The tests cover the way from splash to menu, book, end
 * and home again, every shipped book page by page, the narration language and the side screens.
 * Fixed runs of frames between taps give the screens time to settle before the next button is
 * used. Objects are looked up again after a scene change, since those of the scene before are
 * gone.
 */
#include "book/book_scenes.h"

#include "book/game_manager.h"
#include "book/main_menu_ui.h"
#include "book_fixture.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"

namespace {

class MainRoadTest : public BookTest {
protected:
    // Two frames follow the tap so that it has been handled before the caller looks at the result.
    void tap(engine::Vec2 at)
    {
        eng().input().tap(at);
        frames(2);
    }
    // The centre of an object on the screen.
    static engine::Vec2 centre(const engine::Object& o)
    {
        engine::Rect r = engine::screen_bounds(o.transform());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // The default limit of 600 frames is 10 s of simulated time. A limit of 5 means the change has
    // to be almost immediate.
    bool reach(const std::string& name, int max_frames = 600)
    {
        return run_until([&] { return scene() == name; }, max_frames);
    }
};

TEST_F(MainRoadTest, EveryShippedBookHasItsSceneAndTheMenuHasItsIcons)
{
    const auto shelf = register_book_scenes(eng());
    // Tells start_in that the scenes are registered already; the same line serves the reading test
    // below.
    registered = true;
    ASSERT_EQ(shelf.size(), 3u);
    for (const char* name : {kSplashScene, "start", "Play", "About", "End"})
        EXPECT_TRUE(eng().has_scene(name)) << name;
    for (const BookManifest& book : shelf)
        EXPECT_TRUE(eng().has_scene(book.scene)) << book.scene;
}

TEST_F(MainRoadTest, SplashThenMenuThenABookReadPageByPageToTheEndAndHomeAgain)
{
    start_in(kSplashScene);
    ASSERT_TRUE(reach("start"));
    // Two seconds for the menu to settle before its picture is taken.
    frames(120);
    MainMenuUI& menu = *MainMenuUI::instance;
    // The icons are drawn: the middle of each is not the meadow behind it.
    engine::PicturePtr shot = eng().module<engine::Renderer>().capture();
    ASSERT_TRUE(shot);
    for (auto& icon : menu.allBooks) {
        ASSERT_TRUE(icon->active_self());
        engine::Vec2 at = centre(*icon);
        // The pixel at (270, 520) serves as the sample of plain background. An icon that was not
        // drawn would most likely show the same colour.
        EXPECT_NE(shot->pixel(static_cast<int>(at.x), static_cast<int>(at.y)), shot->pixel(270, 520)) << icon->name();
    }
    // Close the language panel's question by choosing English, which opens the menu again.
    tap(centre(*menu.langPanel->find_child("Language0")));
    ASSERT_TRUE(reach("start", 5));
    frames(90);

    // Taken from the instance again because choosing a language opened the menu anew, so `menu`
    // above must not be used here.
    tap(centre(*MainMenuUI::instance->allBooks[0]));
    ASSERT_TRUE(reach("LittleCloud", 5));
    GameManager& player = *GameManager::manager;
    const int pages = player.page_count();
    ASSERT_GE(pages, 5);
    // Nimg may be an image inside the button; the tap goes to its parent if it has one.
    engine::Object& next = player.Nimg->parent() ? *player.Nimg->parent() : *player.Nimg;
    for (int page = 0; page < pages; ++page) {
        SCOPED_TRACE(page);
        // Each tap has to advance exactly one page; the tap on the last page leads to "End"
        // instead.
        EXPECT_EQ(player.PageInd, page);
        frames(100);
        tap(centre(next));
    }
    ASSERT_TRUE(reach("End"));
    frames(60);
    engine::Object* home = engine::find_object("home");
    ASSERT_NE(home, nullptr);
    tap(centre(*home));
    ASSERT_TRUE(reach("start"));
}

TEST_F(MainRoadTest, EveryShippedBookCanBeReadToTheEndWithTheNextButton)
{
    const auto shelf = register_book_scenes(eng());
    registered = true;
    for (const BookManifest& book : shelf) {
        SCOPED_TRACE(book.scene);
        start_in(book.scene);
        GameManager& player = *GameManager::manager;
        EXPECT_EQ(player.page_count(), static_cast<int>(book.pages.size()));
        for (int page = 0; page < player.page_count(); ++page) {
            frames(80);
            tap(centre(*player.Nimg->parent()));
        }
        ASSERT_TRUE(reach("End"));
    }
}

TEST_F(MainRoadTest, ABookSpeaksTheChosenLanguageAndEnglishBeforeAnyChoice)
{
    struct Case {
        int lang;
        const char* folder;
    } cases[] = {{-1, "voice/en/"}, {0, "voice/en/"}, {1, "voice/fa/"}, {2, "voice/tr/"}, {3, "voice/ar/"}};
    // -1 means no language has been chosen and must give the English voice, just as 0 does.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        // Set before the scene starts, so that the pages it builds are the ones for this language.
        Zomiq::SetLang(c.lang);
        start_in("GoodNightOwl");
        for (const auto& page : GameManager::manager->Pages)
            EXPECT_NE(page.Snd.file.string().find(c.folder), std::string::npos) << page.Snd.file;
        EXPECT_TRUE(GameManager::manager->bacgroundMusicPlayer->is_playing());
    }
}

TEST_F(MainRoadTest, PlayOpensTheFirstOpenBookAndBackButtonsGoHome)
{
    // With this preference set the test can tap the menu's buttons directly, where the splash test
    // first has to answer the language question.
    store.set_int("FirstTime", 1);
    start_in("start");
    frames(90);
    tap(centre(*engine::find_object("play")));
    ASSERT_TRUE(reach("Play"));
    frames(30);
    // The "Play" scene has its own object named "play", which is why the name is looked up a
    // second time.
    tap(centre(*engine::find_object("play")));
    ASSERT_TRUE(reach("LittleCloud"));
    frames(90);
    // The home button is reached from the paused book, after a second for the pause screen to
    // settle.
    GameManager::manager->Pause();
    frames(60);
    tap(centre(*engine::find_object("home")));
    ASSERT_TRUE(reach("start"));
    frames(90);
    tap(centre(*engine::find_object("about")));
    ASSERT_TRUE(reach("About"));
    frames(30);
    tap(centre(*engine::find_object("back")));
    ASSERT_TRUE(reach("start"));
}

TEST_F(MainRoadTest, TheMainMenuNameLeadsToTheMenu)
{
    store.set_int("FirstTime", 1);
    // Neither name is where the reader stays: both scenes have to pass on to "start" by
    // themselves.
    for (const char* name : {kMainMenuScene, "TempMenu"}) {
        SCOPED_TRACE(name);
        start_in(name);
        ASSERT_TRUE(reach("start"));
        frames(90);
        EXPECT_NE(engine::find_object("play"), nullptr);
    }
}

} // namespace
