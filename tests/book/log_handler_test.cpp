/*
 * Exercises the on-screen log panel with a bare engine and no scene. The fixture starts the core,
 * builds a hidden panel with a text label and hands it to ZomiqCore. Log lines then go in through
 * Zomiq::OnScreenLog, and after a frame the label shows what the handler has copied from the
 * shared log text.
 */
#include "book/log_handler.h"

#include <gtest/gtest.h>

#include "core/core_fixture.h"
#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace {

class LogHandlerTest : public CoreTest {
protected:
    LogHandlerTest()
    {
        // Started first, so start-up's copy of the settings does not undo what a test sets.
        FromZomiq::get().DeveloperMode = true;
        Zomiq::init();
        engine::Object& panel = engine::create_object("LogPanel");
        label = &engine::create_object("LogText", &panel).add_component<engine::Text>();
        handler = &panel.add_component<LogHandler>();
        handler->LogText = label;
        panel.set_active(false);
        ZomiqCore::get().logPanel = &panel;
    }
    void frame() { engine_.step(1.0 / 60); }

    // Members are destroyed in reverse order, so the engine must stay first: it then outlives the
    // two references to its objects.
    engine::Engine engine_;
    engine::Ref<engine::Text> label;
    engine::Ref<LogHandler> handler;
};

TEST_F(LogHandlerTest, OpensOnlyInDeveloperMode)
{
    struct Case {
        bool developer;
        bool shown;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.developer);
        // With developer mode off, ShowLogs must leave both the flag and the panel untouched.
        // HideLogs works in either mode.
        ZomiqCore::get().DeveloperMode = c.developer;
        handler->ShowLogs();
        EXPECT_EQ(ZomiqCore::get().isLogShown, c.shown);
        EXPECT_EQ(handler->object().active_self(), c.shown);
        handler->HideLogs();
        EXPECT_FALSE(ZomiqCore::get().isLogShown);
        EXPECT_FALSE(handler->object().active_self());
    }
}

TEST_F(LogHandlerTest, FollowsTheLogWhileShownAndKeepsTheNewestLines)
{
    ZomiqCore& core = ZomiqCore::get();
    core.DeveloperMode = true;
    // ShowLogs is not called here: in developer mode a logged line is enough to get the label
    // filled.
    Zomiq::OnScreenLog("first");
    frame();
    EXPECT_EQ(label->text_utf8(), "first");
    Zomiq::OnScreenLog("second");
    frame();
    EXPECT_EQ(label->text_utf8(), "first\nsecond");

    handler->maxShownLines = 2;
    for (const char* line : {"a", "b", "c"})
        Zomiq::OnScreenLog(line);
    frame();
    // Five lines have been logged by now and the limit is two, so the oldest three drop out of the
    // label.
    EXPECT_EQ(label->text_utf8(), "b\nc");
}

TEST_F(LogHandlerTest, AHiddenViewLeavesItsLabelAlone)
{
    ZomiqCore::get().DeveloperMode = true;
    Zomiq::OnScreenLog("one");
    frame();
    handler->HideLogs();
    // Appended directly, because OnScreenLog can fill the label even of a panel that starts
    // hidden, as the test above shows.
    ZomiqCore::get().logText += "\nmore";
    frame();
    EXPECT_EQ(label->text_utf8(), "one");
}

} // namespace
