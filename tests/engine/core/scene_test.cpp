/*
 * Checks scene loading, building objects from templates, and copying live objects. A load takes
 * effect in a later frame, so the tests request it, step the engine and then look objects up by
 * name, while instantiate returns a finished object at once. Marker counts awakenings in static
 * fields that SetUp resets before each test. Ref is used where a test must see that an object is
 * gone, since a raw pointer could not tell.
 */
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class Marker : public Component {
public:
    // Static, so the counts also cover components that the test holds no pointer to.
    static inline int awakened = 0;
    static inline int siblings_seen = 0;

protected:
    void awake() override
    {
        ++awakened;
        // A template's components wake together, so a sibling added after this one is there.
        if (object().get_component<Marker>() && object().component_count() > 1)
            ++siblings_seen;
    }
};

class SceneTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Marker::awakened = 0;
        Marker::siblings_seen = 0;
        eng().register_scene("menu", [](Scene&) { create_object("MenuRoot").add_component<Marker>(); });
        eng().register_scene("book", [](Scene&) { create_object("BookRoot"); });
    }
};

TEST_F(SceneTest, LoadReplacesSceneButKeepsSurvivors)
{
    auto first = eng().load_scene("menu");
    EXPECT_FALSE(first->is_done());
    frames(1);
    ASSERT_TRUE(first->is_done());
    EXPECT_EQ(eng().active_scene_name(), "menu");
    Ref<Object> menu_root(find_object("MenuRoot"));
    ASSERT_TRUE(menu_root);

    Object& host = create_object("Host");
    eng().dont_destroy_on_load(host);

    eng().load_scene("book");
    frames(1);
    EXPECT_EQ(eng().active_scene_name(), "book");
    EXPECT_FALSE(menu_root);
    EXPECT_NE(find_object("BookRoot"), nullptr);
    // Compares addresses: the survivor is the same object, not a new one of that name.
    EXPECT_EQ(find_object("Host"), &host);

    eng().reload_scene();
    // Taken before the frame, when the lookup still finds the old root. The new root has the same
    // name, so only this Ref can show that the old one was destroyed.
    Ref<Object> old_book(find_object("BookRoot"));
    frames(1);
    EXPECT_FALSE(old_book);
    EXPECT_NE(find_object("BookRoot"), nullptr);
}

TEST_F(SceneTest, HeldActivationWaitsAtNinetyPercent)
{
    auto op = eng().load_scene_async("book");
    op->set_allow_scene_activation(false);
    // Several frames pass, so it is the missing permission and not a lack of time that holds the
    // load. The scene's builder has not run yet either.
    frames(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->is_done());
    EXPECT_EQ(find_object("BookRoot"), nullptr);
    op->set_allow_scene_activation(true);
    frames(1);
    EXPECT_TRUE(op->is_done());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(find_object("BookRoot"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsAReportedFailure)
{
    eng().load_scene("menu");
    frames(1);
    auto op = eng().load_scene("Nowhere");
    // An unknown name fails inside the call, without waiting for a frame, and leaves the active
    // scene in place.
    EXPECT_TRUE(op->is_done());
    EXPECT_TRUE(op->failed());
    frames(1);
    EXPECT_EQ(eng().active_scene_name(), "menu");
    EXPECT_TRUE(logged_containing("'Nowhere' is not registered"));
}

TEST_F(SceneTest, TemplatesInstantiateAsClonesAndKeepChanges)
{
    eng().register_template("ZomiqPrefabs/MainCanvas", [](Object& root) {
        root.add_component<Marker>();
        root.add_component<Marker>();
        create_object("Door", &root);
    });
    Template* t = eng().load_template("ZomiqPrefabs/MainCanvas");
    ASSERT_NE(t, nullptr);
    // The change runs on the built root, after the builder, which is why it can find the Door made
    // there.
    t->change([](Object& root) { root.find_child("Door")->set_name("LeftPanel"); });

    Object* a = eng().instantiate(*t);
    ASSERT_NE(a, nullptr);
    // The name comes from the last part of the template's path.
    EXPECT_EQ(a->name(), "MainCanvas(Clone)");
    EXPECT_NE(a->find_child("LeftPanel"), nullptr);
    // Awake ran inside instantiate, for both components, each seeing the other.
    EXPECT_EQ(Marker::awakened, 2);
    // Had the components woken one by one as they were added, the first would have found itself
    // alone and the count would be 1.
    EXPECT_EQ(Marker::siblings_seen, 2);

    EXPECT_EQ(eng().instantiate("ZomiqPrefabs/Missing"), nullptr);
    EXPECT_TRUE(logged_containing("'ZomiqPrefabs/Missing' is not registered"));
}

TEST_F(SceneTest, LaterTemplateChangeReplacesTheEarlierOne)
{
    eng().register_template("ZomiqPrefabs/Row", [](Object& root) { create_object("Label", &root); });
    Template* t = eng().load_template("ZomiqPrefabs/Row");
    ASSERT_NE(t, nullptr);
    int first = 0;
    t->change([&](Object&) { ++first; });
    t->change([](Object& root) { root.find_child("Label")->set_name("Score"); });
    Object* row = eng().instantiate(*t);
    // The earlier change is not run at all; a second one replaces it and is not chained after it.
    EXPECT_EQ(first, 0);
    EXPECT_NE(row->find_child("Score"), nullptr);
}

// A component that refers to a child of its own object, and one holding state it cannot share.
class Bubble : public Component {
public:
    int size = 0;
    Ref<Object> tail;
    // On entry the copied tail still refers to the original's child; copy_of turns it into the
    // matching child of the copy.
    void on_copied(const ObjectCopy& copy) override { tail = copy.copy_of(tail); }
};
class OwnsBuffer : public Component {
public:
    // A unique_ptr member makes the class impossible to copy, so instantiate leaves this component
    // out and logs it.
    std::unique_ptr<int> buffer = std::make_unique<int>(1);
};

TEST_F(SceneTest, CopiesAnObjectWithItsChildrenAndComponents)
{
    Object& list = create_object("List");
    Object& row = create_object("Row", &list);
    row.transform().set_anchored_position({10, 20});
    row.transform().set_size_delta({300, 80});
    Object& tail = create_object("Tail", &row);
    Object& hidden = create_object("Seen", &row);
    hidden.set_active(false);
    auto& bubble = row.add_component<Bubble>();
    bubble.size = 3;
    bubble.tail = &tail;
    row.add_component<Marker>();
    row.add_component<OwnsBuffer>();
    frames(1);
    // Read after the original has woken, so the later difference counts only the copy's awakening.
    int awakened = Marker::awakened;

    Object* copy = eng().instantiate(row, &list);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Row(Clone)");
    EXPECT_EQ(copy->parent(), &list);
    // The copy goes after the original, which is child 0.
    EXPECT_EQ(list.child(1), copy);
    ASSERT_EQ(copy->child_count(), 2u);
    EXPECT_EQ(copy->child(0)->name(), "Tail");
    EXPECT_FALSE(copy->find_child("Seen")->active_self());
    EXPECT_EQ(copy->transform().anchored_position(), (Vec2{10, 20}));
    EXPECT_EQ(copy->transform().size_delta(), (Vec2{300, 80}));

    auto* copied = copy->get_component<Bubble>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &bubble);
    EXPECT_EQ(copied->size, 3);
    // The copy refers to its own Tail, while the original's reference is unchanged.
    EXPECT_EQ(copied->tail.get(), copy->find_child("Tail"));
    EXPECT_EQ(bubble.tail.get(), &tail);
    EXPECT_EQ(Marker::awakened, awakened + 1); // the copy woke inside instantiate
    EXPECT_EQ(copy->get_component<OwnsBuffer>(), nullptr);
    EXPECT_TRUE(logged_containing("cannot be copied"));

    // The copy is a thing of its own: destroying the original leaves it.
    Ref<Bubble> copy_ref(copied);
    destroy(row);
    frames(1);
    EXPECT_TRUE(copy_ref);

    // A copy placed under its own original copies the original only.
    Object* nested = eng().instantiate(*copy, copy);
    EXPECT_EQ(nested->parent(), copy);
    // Just Tail and Seen: the new object hangs under the one being copied, yet does not appear
    // among its own children.
    EXPECT_EQ(nested->child_count(), 2u);
}

TEST_F(SceneTest, CopyKeepsWorldOrLocalPlacement)
{
    Object& left = create_object("Left");
    left.transform().set_local_position({100, 0, 0});
    Object& right = create_object("Right");
    right.transform().set_local_position({300, 50, 0});
    right.transform().set_local_scale({2, 2, 1});
    Object& card = create_object("Card", &left);
    card.transform().set_local_position({10, 10, 0});

    // The card stands at (100 + 10, 0 + 10) = (110, 10) in the world and must stay there, although
    // its new parent is moved and scaled by 2.
    Object* in_world = eng().instantiate(card, &right, Reparent::KeepWorld);
    Object* in_local = eng().instantiate(card, &right, Reparent::KeepLocal);
    EXPECT_EQ(in_world->parent(), &right);
    EXPECT_EQ(in_local->parent(), &right);
    // Leaves z out of the comparison; the positions here all have z 0.
    auto near = [](Vec3 a, Vec3 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; };
    EXPECT_TRUE(near(in_world->transform().position(), card.transform().position()));
    EXPECT_TRUE(near(in_local->transform().local_position(), card.transform().local_position()));
    // The kept local (10, 10) is doubled by the parent's scale to (20, 20) and added to (300, 50).
    EXPECT_TRUE(near(in_local->transform().position(), {320, 70, 0}));
}

} // namespace
