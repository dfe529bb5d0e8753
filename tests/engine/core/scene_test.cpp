#include "support/engine_fixture.h"

using namespace engine;

namespace {

class Marker : public Component {
public:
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
    EXPECT_EQ(find_object("Host"), &host);

    eng().reload_scene();
    Ref<Object> old_book(find_object("BookRoot"));
    frames(1);
    EXPECT_FALSE(old_book);
    EXPECT_NE(find_object("BookRoot"), nullptr);
}

TEST_F(SceneTest, HeldActivationWaitsAtNinetyPercent)
{
    auto op = eng().load_scene_async("book");
    op->set_allow_scene_activation(false);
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
    t->change([](Object& root) { root.find_child("Door")->set_name("LeftPanel"); });

    Object* a = eng().instantiate(*t);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "MainCanvas(Clone)");
    EXPECT_NE(a->find_child("LeftPanel"), nullptr);
    // Awake ran inside instantiate, for both components, each seeing the other.
    EXPECT_EQ(Marker::awakened, 2);
    EXPECT_EQ(Marker::siblings_seen, 2);

    EXPECT_EQ(eng().instantiate("ZomiqPrefabs/Missing"), nullptr);
    EXPECT_TRUE(logged_containing("'ZomiqPrefabs/Missing' is not registered"));
}

} // namespace
