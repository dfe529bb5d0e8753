// Objects destroyed during a frame leave it at once, before the deferred flush at its end.

#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

// A chat list rebuilt in update(): the old rows go, new rows come, and the same update then
// addresses rows by index, as end-of-frame list code does.
class RowList : public Component {
public:
    std::vector<std::string> new_rows;
    std::vector<std::string> seen;
    std::size_t count_seen = 0;

protected:
    void update() override
    {
        if (new_rows.empty())
            return;
        for (std::size_t i = object().child_count(); i-- > 0;)
            Engine::current().destroy(*object().child(i));
        for (auto& name : new_rows)
            create_object(name, &object());
        new_rows.clear();
        count_seen = object().child_count();
        for (std::size_t i = 0; i < count_seen; ++i)
            seen.push_back(object().child(i)->name());
    }
};

class DestroyedObjectsTest : public UiTest {};

TEST_F(DestroyedObjectsTest, ARebuiltListSeesOnlyItsNewRows)
{
    Object& list = create_object("List");
    for (const char* name : {"old 1", "old 2", "old 3"})
        create_object(name, &list);
    auto& rows = list.add_component<RowList>();
    Ref<Object> old_row(list.child(1));
    frames(1);

    rows.new_rows = {"new 1", "new 2"};
    frames(1);
    EXPECT_EQ(rows.count_seen, 2u);
    EXPECT_EQ(rows.seen, (std::vector<std::string>{"new 1", "new 2"}));
    EXPECT_FALSE(old_row);
    EXPECT_EQ(list.child_count(), 2u);
}

TEST_F(DestroyedObjectsTest, GoneFromCountsAndSearchesInTheSameFrame)
{
    Object& list = create_object("List");
    Object& a = create_object("a", &list);
    Object& b = create_object("b", &list);
    create_object("c", &list);
    Object& lone_root = create_object("Lone");
    std::size_t roots = eng().active_scene().root_count();

    destroy(b);
    destroy(lone_root);
    EXPECT_EQ(list.child_count(), 2u);
    EXPECT_EQ(list.child(1)->name(), "c");
    EXPECT_EQ(list.find_child("b"), nullptr);
    EXPECT_EQ(find_object("b"), nullptr);
    EXPECT_EQ(find_object("Lone"), nullptr);
    EXPECT_EQ(eng().active_scene().root_count(), roots - 1);
    EXPECT_EQ(a.sibling_index(), 0);
    // It still exists, and still knows where it was, until the frame ends.
    Ref<Object> ref(&b);
    EXPECT_TRUE(ref);
    EXPECT_EQ(b.parent(), &list);
    b.set_parent(&a);
    EXPECT_TRUE(logged_containing("being destroyed"));
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(list.child_count(), 2u);
}

// Destroys a popup in update(), then looks at the frame as drawn and hit-tested at its end.
class PopupCloser : public Component {
public:
    Ref<Object> popup;
    PicturePtr drawn;
    std::string hit;

protected:
    void update() override
    {
        if (!popup)
            return;
        Engine::current().destroy(*popup);
        popup.reset();
        start_routine(look());
    }
    Routine look()
    {
        co_await EndOfFrame{};
        Engine& e = Engine::current();
        drawn = e.module<Renderer>().capture();
        Graphic* g = e.module<EventSystem>().raycast({50, 50});
        hit = g ? g->object().name() : "";
    }
};

TEST_F(DestroyedObjectsTest, NotDrawnAndNotHitBeforeTheFlush)
{
    eng().module<Renderer>().set_clear_color(Color::black());
    image_at("Page", {0, 0, 200, 100}, {0, 0, 1, 1});
    Image& popup = image_at("Popup", {25, 25, 50, 50}, {1, 0, 0, 1});
    frames(1);
    EXPECT_EQ(eng().module<EventSystem>().raycast({50, 50})->object().name(), "Popup");

    auto& closer = create_object("Closer").add_component<PopupCloser>();
    closer.popup = &popup.object();
    frames(1);
    ASSERT_TRUE(closer.drawn);
    EXPECT_EQ(closer.drawn->pixel(50, 50).b, 255);
    EXPECT_EQ(closer.drawn->pixel(50, 50).r, 0);
    EXPECT_EQ(closer.hit, "Page");
}

} // namespace
