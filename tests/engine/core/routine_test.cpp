/*
 * Checks when routines, coroutines run by a component, resume after each kind of wait, and what
 * ends them early. The tests start them on the fixture's host and step the engine by hand, so
 * timings come out as frame counts. The routines report into locals of the test, held by
 * reference, which must outlive them. A routine_count() of zero shows that an ended routine was
 * also removed from the engine.
 */
#include "support/engine_fixture.h"

using namespace engine;

namespace {

struct Host : Component {};

class RoutineTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        host = &create_object("host").add_component<Host>();
    }
    Host* host = nullptr;
};

// Three steps with a wait between them: one runs at the start and one in each of the next two
// frames. The coroutine keeps only a reference to the counter.
Routine count_steps(int& steps)
{
    ++steps;
    co_await NextFrame{};
    ++steps;
    co_await NextFrame{};
    ++steps;
}

TEST_F(RoutineTest, FirstStepRunsAtStartThenOnePerFrame)
{
    int steps = 0;
    host->start_routine(count_steps(steps));
    EXPECT_EQ(steps, 1);
    frames(1);
    EXPECT_EQ(steps, 2);
    frames(1);
    EXPECT_EQ(steps, 3);
    // Further frames must not resume a routine that has run to its end.
    frames(3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(eng().routine_count(), 0u);
}

// Records the frame in which each wait ends.
Routine waits(std::vector<std::int64_t>& ends, std::function<void()> after_first = {})
{
    // Capturing by reference holds across the waits, because ends is a parameter and mark a local,
    // both kept in the coroutine's own frame.
    auto mark = [&] { ends.push_back(frame_clock().frame_count()); };
    co_await WaitSeconds{0};
    mark();
    co_await WaitSeconds{-1};
    mark();
    co_await WaitSeconds{0.5};
    mark();
    if (after_first)
        after_first();
    co_await WaitRealSeconds{0.5};
    mark();
}

TEST_F(RoutineTest, TimedWaitsOnTheVirtualClock)
{
    std::vector<std::int64_t> ends;
    frames(1); // frame 1
    host->start_routine(waits(ends));
    frames(20, 0.1);
    // Zero and negative waits take one frame each; 0.5 s at 0.1 s per frame take five.
    ASSERT_EQ(ends.size(), 4u);
    // Counted from the start in frame 1: 1 + 1 = 2, 2 + 1 = 3, 3 + 5 = 8 and 8 + 5 = 13. A wait is
    // measured from the frame in which the one before it ended.
    EXPECT_EQ(ends[0], 2);
    EXPECT_EQ(ends[1], 3);
    EXPECT_EQ(ends[2], 8);
    EXPECT_EQ(ends[3], 13);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsOnly)
{
    bool game_done = false;
    bool real_done = false;
    // The flag is a parameter and not a capture: a coroutine takes its parameters into its own
    // frame, while captures stay in the lambda object.
    auto game = [](bool& done) -> Routine {
        co_await WaitSeconds{1};
        done = true;
    };
    auto real = [](bool& done) -> Routine {
        co_await WaitRealSeconds{1};
        done = true;
    };
    host->start_routine(game(game_done));
    host->start_routine(real(real_done));
    // Both routines are already waiting when time stops. The 30 frames then bring 3 s of real
    // time, enough for the 1 s real wait, and no game time at all.
    eng().clock().set_time_scale(0);
    frames(30, 0.1);
    EXPECT_TRUE(real_done);
    EXPECT_FALSE(game_done);
    EXPECT_DOUBLE_EQ(eng().clock().time(), 0.0);
    eng().clock().set_time_scale(1);
    // Eleven frames add 1.1 s of game time, which passes the 1 s wait even if adding up 0.1 rounds
    // a little low.
    frames(11, 0.1);
    EXPECT_TRUE(game_done);
}

TEST_F(RoutineTest, EndOfFrameRunsAfterLateUpdateInTheSameFrame)
{
    std::vector<std::string> order;
    struct Late : Component {
        std::vector<std::string>* order = nullptr;
        void late_update() override { order->push_back("late"); }
    };
    // Set before the first frame, since late_update uses the pointer without a check.
    host->object().add_component<Late>().order = &order;
    auto r = [](std::vector<std::string>& o) -> Routine {
        for (int i = 0; i < 2; ++i) {
            co_await EndOfFrame{};
            o.push_back("end");
        }
    };
    frames(1);
    // Drops what the first frame recorded, so the list covers only the two frames in which the
    // routine takes part.
    order.clear();
    host->start_routine(r(order));
    frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"late", "end", "late", "end"}));
}

TEST_F(RoutineTest, ConditionsNestedRoutinesAndPollables)
{
    // Knows nothing of routines; is_done() is all it offers to the co_await further down.
    struct Op {
        bool done = false;
        bool is_done() const { return done; }
    };
    auto op = std::make_shared<Op>();
    bool flag = false;
    std::vector<std::string> log;
    auto inner = [](std::vector<std::string>& l) -> Routine {
        l.push_back("inner start");
        co_await NextFrame{};
        l.push_back("inner end");
    };
    auto outer = [&](std::vector<std::string>& l) -> Routine {
        co_await WaitUntil([&] { return flag; });
        l.push_back("flag");
        co_await inner(l);
        l.push_back("after inner");
        co_await op;
        l.push_back("op");
        co_await WaitWhile([&] { return flag; });
        l.push_back("unflagged");
    };
    host->start_routine(outer(log));
    frames(3);
    EXPECT_TRUE(log.empty());
    flag = true;
    frames(1);
    // The awaited routine takes its first step in the same frame in which the flag is seen.
    EXPECT_EQ(log, (std::vector<std::string>{"flag", "inner start"}));
    frames(1);
    // The end of inner and the next step of outer share a frame, so returning from a nested
    // routine costs no extra one.
    EXPECT_EQ(log.back(), "after inner");
    frames(2);
    EXPECT_EQ(log.back(), "after inner");
    op->done = true;
    frames(1);
    EXPECT_EQ(log.back(), "op");
    flag = false;
    frames(1);
    EXPECT_EQ(log.back(), "unflagged");
}

TEST_F(RoutineTest, DisablingOrDestroyingTheComponentEndsItsRoutines)
{
    int steps = 0;
    auto forever = [](int& s) -> Routine {
        for (;;) {
            ++s;
            co_await NextFrame{};
        }
    };
    host->start_routine(forever(steps));
    frames(2);
    // One step at the start and one in each of two frames.
    EXPECT_EQ(steps, 3);
    host->set_enabled(false);
    frames(3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(eng().routine_count(), 0u);
    // Re-enabling does not bring it back; a routine can't start on a disabled component.
    host->set_enabled(true);
    frames(1);
    EXPECT_EQ(steps, 3);
    host->set_enabled(false);
    // The handle that comes back tests false when the routine was refused.
    EXPECT_FALSE(host->start_routine(forever(steps)));
    host->set_enabled(true);

    host->start_routine(forever(steps));
    destroy(host->object());
    frames(1);
    // From here on host points to a destroyed component, so only the engine is asked.
    EXPECT_EQ(eng().routine_count(), 0u);
}

TEST_F(RoutineTest, ARoutineCanStopItselfOrAnother)
{
    int a = 0;
    int b = 0;
    RoutineHandle hb;
    auto ticker = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    };
    // Reads hb through a reference when it resumes, by which time the handle has been assigned.
    auto stopper = [&](Host* h) -> Routine {
        co_await NextFrame{};
        h->stop_routine(hb);
        h->stop_all_routines(); // includes this one, while it runs
        ++a;
    };
    hb = host->start_routine(ticker(b));
    host->start_routine(stopper(host));
    frames(3);
    // Stopping itself does not cut the current step short: the line after the stop still runs.
    EXPECT_EQ(a, 1);
    // One step at the start and one in the first frame, where the ticker, started earlier, resumes
    // before the stopper ends it.
    EXPECT_EQ(b, 2);
    EXPECT_EQ(eng().routine_count(), 0u);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineAndIsLogged)
{
    auto bad = []() -> Routine {
        co_await NextFrame{};
        // Thrown after a wait, so it is raised while a frame resumes the routine and not inside
        // start_routine.
        throw std::runtime_error("broken step");
    };
    host->start_routine(bad());
    frames(2);
    EXPECT_EQ(eng().routine_count(), 0u);
    EXPECT_TRUE(logged_containing("broken step"));
}

TEST_F(RoutineTest, InvokesRunInGameTime)
{
    int once = 0;
    int repeated = 0;
    host->invoke([&] { ++once; }, 0.5);
    host->invoke_repeating([&] { ++repeated; }, 0.2, 0.3);
    frames(10, 0.1); // t = 1.0
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 3); // 0.2, 0.5, 0.8
    // The next repeat would be due at 1.1 s, within the ten frames that follow.
    host->cancel_invokes();
    frames(10, 0.1);
    EXPECT_EQ(repeated, 3);
}

TEST_F(RoutineTest, SceneLoadIsAwaitable)
{
    eng().register_scene("next", [](Scene&) { create_object("NextRoot"); });
    // The load replaces the scene; without this the host would go with it and end the routine
    // before it could set loaded.
    eng().dont_destroy_on_load(host->object());
    bool loaded = false;
    auto r = [&]() -> Routine {
        auto op = eng().load_scene_async("next");
        op->set_allow_scene_activation(false);
        // While activation is held, progress stops at 0.9, so waiting for 1.0 here would not end.
        co_await WaitUntil([&op] { return op->progress() >= 0.9f; });
        op->set_allow_scene_activation(true);
        co_await op;
        loaded = find_object("NextRoot") != nullptr;
    };
    host->start_routine(r());
    frames(4);
    EXPECT_TRUE(loaded);
}

} // namespace
