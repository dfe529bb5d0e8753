/*
 * Tests two small widgets on bare engine objects, without the platform. CounterSwitcher swaps two
 * objects as frame time passes, so its test steps frames of a set length; ZQ_Score_switcher acts
 * at once when an index is set.
 */
#include "shell/shell_widgets.h"

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "support/engine_fixture.h"

namespace {

class ShellWidgetsTest : public EngineTest {};

struct SwapCase {
    const char* what;
    int delay;
    double dt;
    std::vector<bool> firstShownAfterEachFrame;
};

TEST_F(ShellWidgetsTest, TheCounterSwitcherAlternatesOnGameTime)
{
    // With a delay of 2 and frames of 0.5 seconds, each object stays for four frames, so the ninth
    // shows the first again. A delay of zero or less swaps on each frame, starting with the first
    // object.
    const SwapCase cases[] = {
        {"two seconds", 2, 0.5, {true, true, true, true, false, false, false, false, true}},
        {"no delay swaps every frame", 0, 0.5, {true, false, true, false}},
        {"a negative delay too", -3, 0.5, {true, false, true}},
    };
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Object& holder = engine::create_object("Switcher");
        engine::Object& first = engine::create_object("First", &holder);
        engine::Object& second = engine::create_object("Second", &holder);
        auto& s = holder.add_component<CounterSwitcher>();
        s.First = &first;
        s.Second = &second;
        s.delay = c.delay;
        for (bool firstShown : c.firstShownAfterEachFrame) {
            frames(1, c.dt);
            EXPECT_EQ(first.active_self(), firstShown);
            EXPECT_EQ(second.active_self(), !firstShown);
        }
        // Removes the holder and runs a frame before the next case builds a new one.
        eng().destroy(holder);
        frames(1);
    }
}

TEST_F(ShellWidgetsTest, TheScoreSwitcherShowsOnlyTheChosenPage)
{
    engine::Object& row = engine::create_object("Tabs");
    auto& switcher = row.add_component<ZQ_Score_switcher>();
    std::vector<engine::Object*> pages;
    for (int i = 0; i < 3; ++i) {
        engine::Object& tab = engine::create_object("Tab", &row);
        pages.push_back(&engine::create_object("Page", &row));
        switcher.scoreTypes.push_back({&tab.add_component<engine::Button>(), pages.back()});
    }
    frames(1);
    // Index given and page expected. An index outside the list, -1 or 3, matches no tab: each page
    // is hidden and each button can be pressed.
    const std::pair<int, int> cases[] = {{0, 0}, {2, 2}, {1, 1}, {-1, -1}, {3, -1}};
    for (const auto& [index, shownPage] : cases) {
        SCOPED_TRACE(index);
        switcher.setScoreType(index);
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(pages[static_cast<std::size_t>(j)]->active_self(), j == shownPage);
            EXPECT_EQ(switcher.scoreTypes[static_cast<std::size_t>(j)].button->interactable(), j != shownPage);
        }
    }
    // Two tabs sharing a page leave it as the later tab says.
    switcher.scoreTypes[2].target = pages[0];
    // Tab 0 shows the shared page, then tab 2, which is not the chosen one, hides it again. The
    // order of scoreTypes therefore matters when targets repeat.
    switcher.setScoreType(0);
    EXPECT_FALSE(pages[0]->active_self());
}

} // namespace
