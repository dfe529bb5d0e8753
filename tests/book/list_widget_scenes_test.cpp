/*
 * Loads the registered widget scenes and uses them as a player would, through taps at screen
 * points and key presses. Widgets are then looked up by type in the active scene and their state
 * is read directly. The fixture collects logged messages, and both tests end by requiring that
 * none is left unaccounted for.
 */
#include "book/list_widget_scenes.h"

#include <algorithm>

#include "book/book_page.h"
#include "book/card_stack_ui.h"
#include "book/pages_organizer.h"
#include "book/slide_anim.h"
#include "book/ui_test.h"
#include "book/ui_vertical_slider.h"
#include "core/core_services.h"
#include "core/platform_reset.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/layout_group.h"
#include "support/engine_fixture.h"

namespace {

class ListWidgetScenesTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ResetPlatformState();
        // Set after the reset, so the reset cannot undo it, and before a scene is opened that may
        // read content.
        CoreServices::get().content_dir = STORYBOOK_CONTENT_DIR;
        register_list_widget_scenes(eng());
    }
    void TearDown() override
    {
        // The engine is taken down while the platform state still stands; the reset follows, so
        // the content folder set here does not carry over to the next test.
        EngineTest::TearDown();
        ResetPlatformState();
    }
    void open(const char* scene)
    {
        eng().load_scene(scene);
        frames(2);
    }
    template <class T>
    T* find()
    {
        engine::Scene& scene = eng().active_scene();
        for (std::size_t i = 0; i < scene.root_count(); ++i)
            if (T* t = scene.root(i)->get_component_in_children<T>(engine::Inactive::Include))
                return t;
        return nullptr;
    }
};

TEST_F(ListWidgetScenesTest, ListWidgetsRespondToTaps)
{
    open("ListWidgets");
    auto* stack = find<CardStackUI>();
    auto* slider = find<UIVerticalSlider>();
    ASSERT_TRUE(stack && slider && find<UITest>());
    EXPECT_EQ(find<engine::GridLayoutGroup>()->cell_size, (engine::Vec2{480, 85})); // upright: one above the other
    // Read before the tap, so the test does not depend on where the scene puts the card, only on
    // its moving right.
    float first_card = stack->cards[0]->transform().local_position().x;
    eng().input().tap({270, 805}); // on the stack
    frames(60);
    EXPECT_GT(stack->cards[0]->transform().local_position().x, first_card);
    eng().input().tap({360, 285}); // the carousel's Next
    frames(3);
    EXPECT_EQ(slider->slide_index(), 1);
    // The streamed front() is evaluated only when the expectation fails, so it is not called on an
    // empty list.
    EXPECT_TRUE(logged_.empty()) << logged_.front();
}

TEST_F(ListWidgetScenesTest, EarlierPagesNarrateAndTurnWithTheDownKey)
{
    open("EarlierPages");
    auto* page = find<BookPage>();
    auto* pages = find<PagesOrganizer>();
    ASSERT_TRUE(page && pages);
    frames(30); // the page opens after 0.3 s
    ASSERT_EQ(page->pictures().size(), 3u);
    auto* source = page->get_component<engine::AudioSource>();
    EXPECT_TRUE(source->is_playing());
    frames(120);
    EXPECT_GT(page->pictures()[0]->transform().local_scale().x, 0.9f); // the scene shows them
    eng().input().press_key(engine::Key::Down);
    frames(180);
    EXPECT_EQ(pages->current_page(), 1);
    // A message about the fullest page is accepted in this scene. remove_if moves the other lines
    // to the front and erase cuts off the rest, so any other message still fails the test.
    logged_.erase(std::remove_if(logged_.begin(), logged_.end(),
                                 [](const std::string& l) { return l.find("fullest page") != std::string::npos; }),
                  logged_.end());
    EXPECT_TRUE(logged_.empty()) << logged_.front();
}

} // namespace
