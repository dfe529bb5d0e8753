/*
 * Checks when the engine calls a component's hooks, when destroyed things really go, and how the
 * object tree answers queries and moves. Recorder components append their calls to one shared
 * list, and a test changes some state, steps frames, then takes the list and compares it with the
 * exact order expected. Since taking empties the list, each comparison covers just what happened
 * since the last one.
 */
#include <string>
#include <vector>

#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Shared by the recorders of a test, so calls from different components keep their order relative
// to each other.
std::vector<std::string> g_calls;

// Records every engine call it gets as "<tag>.<call>".
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}

protected:
    void awake() override { g_calls.push_back(tag_ + ".awake"); }
    void on_enable() override { g_calls.push_back(tag_ + ".enable"); }
    void start() override { g_calls.push_back(tag_ + ".start"); }
    void update() override { g_calls.push_back(tag_ + ".update"); }
    void late_update() override { g_calls.push_back(tag_ + ".late"); }
    void on_disable() override { g_calls.push_back(tag_ + ".disable"); }
    void on_destroy() override { g_calls.push_back(tag_ + ".destroy"); }

private:
    std::string tag_;
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The list outlives a test, and some tests leave calls in it, such as the updates that the
        // exception test only counts.
        EngineTest::SetUp();
        g_calls.clear();
    }
    std::vector<std::string> take()
    {
        auto c = std::move(g_calls);
        // A moved-from vector may hold anything valid, so it is cleared to be surely empty for the
        // next calls.
        g_calls.clear();
        return c;
    }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, CallsFollowObjectAndComponentState)
{
    struct Case {
        const char* name;
        bool object_active;
        bool component_enabled;
        Calls on_add;
        Calls first_frame;
    };
    // Awake needs only an active object, while enable and the frame calls also need the component
    // enabled. The second row shows the difference: awake runs, then nothing in the first frame.
    const Case cases[] = {
        {"active and enabled", true, true, {"r.awake", "r.enable"}, {"r.start", "r.update", "r.late"}},
        {"disabled component", true, false, {"r.awake"}, {}},
        {"inactive object", false, true, {}, {}},
        {"inactive and disabled", false, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built as a template, as scene builders author objects: nothing runs until it is built.
        eng().register_template("t", [&c](Object& root) {
            root.set_active(c.object_active);
            root.add_component<Recorder>("r").set_enabled(c.component_enabled);
        });
        Object* o = instantiate("t");
        EXPECT_EQ(take(), c.on_add);
        frames(1);
        EXPECT_EQ(take(), c.first_frame);
        destroy(*o);
        frames(1);
        // Drops the calls made by the destruction, so the next case starts from an empty list.
        take();
    }
}

TEST_F(LifecycleTest, ActivatingLaterWakesStartsAndDeactivatingDisables)
{
    Object& parent = create_object("parent");
    Object& child = create_object("child", &parent);
    parent.set_active(false);
    // The child's own flag is still on; the inactive parent alone holds back even awake.
    child.add_component<Recorder>("c");
    frames(1);
    EXPECT_EQ(take(), Calls{});
    EXPECT_FALSE(child.active_in_hierarchy());

    parent.set_active(true);
    EXPECT_EQ(take(), (Calls{"c.awake", "c.enable"}));
    frames(1);
    EXPECT_EQ(take(), (Calls{"c.start", "c.update", "c.late"}));

    parent.set_active(false);
    EXPECT_EQ(take(), Calls{"c.disable"});
    parent.set_active(true);
    EXPECT_EQ(take(), Calls{"c.enable"});
    frames(1);
    // start runs once only.
    EXPECT_EQ(take(), (Calls{"c.update", "c.late"}));
}

TEST_F(LifecycleTest, EnablingAComponentRunsEnableAtOnce)
{
    Object& o = create_object("o");
    auto& r = o.add_component<Recorder>("r");
    frames(1);
    take();
    r.set_enabled(false);
    EXPECT_EQ(take(), Calls{"r.disable"});
    frames(1);
    EXPECT_EQ(take(), Calls{});
    r.set_enabled(true);
    EXPECT_EQ(take(), Calls{"r.enable"});
}

TEST_F(LifecycleTest, DestructionIsDeferredAndRefsEmptyAfterwards)
{
    Object& o = create_object("o");
    auto& r = o.add_component<Recorder>("r");
    // These do not keep their targets alive: they turn empty once the target is really destroyed,
    // which makes the moment of destruction visible.
    Ref<Object> obj_ref(&o);
    Ref<Recorder> comp_ref(&r);
    frames(1);
    take();

    destroy(o);
    EXPECT_TRUE(obj_ref);
    EXPECT_TRUE(comp_ref);
    EXPECT_EQ(take(), Calls{});
    frames(1);
    // It still runs in the frame it was destroyed in, then goes at the frame's end.
    EXPECT_EQ(take(), (Calls{"r.update", "r.late", "r.disable", "r.destroy"}));
    EXPECT_FALSE(obj_ref);
    EXPECT_FALSE(comp_ref);
    EXPECT_EQ(eng().find_object("o"), nullptr);
}

TEST_F(LifecycleTest, DestroyAfterDelayUsesGameTime)
{
    Object& o = create_object("o");
    Ref<Object> ref(&o);
    destroy(o, 1.0);
    // Game time reaches 0.5 here, stands still for the next 20 frames although 2 real seconds
    // pass, and then gains 0.6. The total of 1.1 is past the delay of 1.0, with a frame to spare
    // for rounding.
    frames(5, 0.1);
    EXPECT_TRUE(ref);
    eng().clock().set_time_scale(0);
    frames(20, 0.1);
    EXPECT_TRUE(ref);
    eng().clock().set_time_scale(1);
    frames(6, 0.1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject)
{
    Object& o = create_object("o");
    auto& r = o.add_component<Recorder>("r");
    Ref<Recorder> ref(&r);
    eng().destroy(r);
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.get_component<Recorder>(), nullptr);
    EXPECT_EQ(eng().find_object("o"), &o);
}

TEST_F(LifecycleTest, ExceptionEndsOnlyThatStep)
{
    struct Thrower : Component {
        int updates = 0;
        void update() override
        {
            ++updates;
            throw std::runtime_error("boom");
        }
    };
    Object& a = create_object("a");
    auto& t = a.add_component<Thrower>();
    Object& b = create_object("b");
    b.add_component<Recorder>("b");
    frames(2);
    // Two updates in two frames: a component that throws is not switched off but called again in
    // the next frame.
    EXPECT_EQ(t.updates, 2);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "b.update"), 2);
    EXPECT_TRUE(logged_containing("Thrower.update on 'a': boom"));

    // The exception is caught inside and logged under the given label; if it got out, the test
    // would fail here.
    run_guarded("button 'Play'", [] { throw std::runtime_error("bad action"); });
    EXPECT_TRUE(logged_containing("button 'Play': bad action"));
}

TEST_F(LifecycleTest, HierarchyQueries)
{
    Object& root = create_object("root");
    Object& a = create_object("a", &root);
    Object& b = create_object("b", &root);
    Object& deep = create_object("deep", &b);
    EXPECT_EQ(root.child_count(), 2u);
    EXPECT_EQ(root.child(1), &b);
    // An index past the last child gives null rather than an error.
    EXPECT_EQ(root.child(5), nullptr);
    // A slash steps down one level, so this looks for "deep" among the children of "b".
    EXPECT_EQ(root.find_child("b/deep"), &deep);
    EXPECT_EQ(root.find_child("missing"), nullptr);
    EXPECT_EQ(b.sibling_index(), 1);
    b.set_as_first_sibling();
    EXPECT_EQ(root.child(0), &b);
    EXPECT_EQ(a.sibling_index(), 1);

    // find_object sees only active objects.
    b.set_active(false);
    EXPECT_EQ(find_object("deep"), nullptr);
    EXPECT_FALSE(deep.active_in_hierarchy());
    // Only the object's own flag is read here, and switching off the parent leaves it as it was.
    EXPECT_TRUE(deep.active_self());
    b.set_active(true);
    EXPECT_EQ(find_object("deep"), &deep);

    // A cycle is refused.
    root.set_parent(&deep);
    // The new parent is a grandchild of root, so accepting it would close the loop root, b, deep,
    // root. The call leaves the tree unchanged and logs the refusal.
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_TRUE(logged_containing("child of itself"));
}

TEST_F(LifecycleTest, ReparentingKeepsWorldOrLocalPlacement)
{
    Object& p = create_object("p");
    p.transform().set_local_position({100, 50, 0});
    p.transform().set_local_scale({2, 2, 1});
    Object& o = create_object("o");
    o.transform().set_local_position({10, 10, 0});

    // To stay at (10, 10) under a parent at (100, 50) with scale 2, the local position becomes
    // ((10 - 100) / 2, (10 - 50) / 2) = (-45, -20), and the local scale becomes 1 / 2.
    o.set_parent(&p, Reparent::KeepWorld);
    Vec3 w = o.transform().position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 10, 1e-4);
    EXPECT_NEAR(o.transform().local_scale().x, 0.5f, 1e-5);

    o.set_parent(nullptr, Reparent::KeepLocal);
    Object& q = create_object("q");
    q.transform().set_local_position({5, 5, 0});
    Vec3 before = o.transform().local_position();
    o.set_parent(&q, Reparent::KeepLocal);
    // Compared exactly, as keeping the local placement needs no arithmetic; the object moves in
    // the world by the new parent's offset instead.
    EXPECT_EQ(o.transform().local_position(), before);
}

} // namespace
