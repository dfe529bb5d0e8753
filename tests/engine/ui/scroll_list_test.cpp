/*
 * Checks a list that keeps row objects only for the indices near its view and re-fills them as it
 * scrolls. SetUp supplies two callbacks: one makes a row and counts it in made, the other names it
 * and hooks up its button. The tests change the rows or scroll, run frames so that the list
 * catches up, then look at the result from outside through a raycast, a tap or a row's rectangle
 * on screen. A row's name is prefix plus index, so it tells which index the row was last filled
 * for.
 */
#include "engine/ui/scroll_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/mirror.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/screen_kit.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

// A 200 x 200 list at the screen's bottom-left, rows 50 tall with no gaps: four rows in view.
class ScrollListTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        eng().set_screen_size({200, 300});
        list = &make_scroll_list(canvas_object(), "List", {.spacing = 0, .padding = 0});
        RectTransform& t = list->object().transform();
        t.set_anchors({0, 0}, {0, 0});
        t.set_pivot({0, 0});
        t.set_anchored_position({0, 0});
        t.set_size_delta({200, 200});
        list->make_row = [this](Object& row) {
            ++made;
            // The height of 50 carries the expected numbers below: 13 rows make 650.
            row.transform().set_size_delta({0, 50});
            row.add_component<Image>();
            row.add_component<Button>();
            Object& mark = create_object("Mark", &row);
            mark.transform().set_anchors({0, 0}, {0, 1});
            mark.transform().set_pivot({0, 0.5f});
            mark.transform().set_size_delta({20, 0});
            mark.add_component<Image>().set_raycast_target(false);
        };
        // Runs at each fill, not once per row. The index is captured by value, so a tap reports
        // the index of that fill, and prefix is read at that moment, so a changed prefix shows up
        // only in rows filled afterwards.
        list->fill_row = [this](Object& row, std::size_t i) {
            row.set_name(prefix + std::to_string(i));
            row.get_component<Button>()->on_click.add([this, i] { taps.push_back(i); });
        };
    }

    // The index of the row at the view's top edge, from the rows themselves.
    std::optional<std::size_t> top_index()
    {
        // One pixel under the view's top edge at 200, and x 150 is clear of the 20 pixel mark at a
        // row's left.
        Graphic* g = eng().module<EventSystem>().raycast({150, 199});
        if (!g)
            return std::nullopt;
        return list->index_of(g->object());
    }
    std::optional<std::size_t> tap_at(float y)
    {
        // Taps from an earlier call must go first, or a tap that reaches no row would return an
        // old index.
        taps.clear();
        eng().input().tap({150, y});
        frames(2);
        return taps.empty() ? std::nullopt : std::optional(taps.back());
    }

    ScrollList* list = nullptr;
    std::string prefix = "Row";
    std::vector<std::size_t> taps;
    int made = 0;
};

TEST_F(ScrollListTest, EdgesOfTheList)
{
    struct Case {
        const char* name;
        std::size_t rows;
        std::function<void()> act;
        std::optional<std::size_t> top;      // the index at the view's top
        std::optional<std::size_t> tapped;   // the index a tap 10 pixels below the top reaches
        std::string top_name;                // what the top row shows
        float length;                        // of the content
    };
    // Content length is rows times 50, and the furthest scroll is that less the view's 200. For
    // 100000 rows: 5000000 - 200 = 4999800, and 4999800 / 50 puts index 99996 at the top.
    const Case cases[] = {
        {"no rows", 0, {}, std::nullopt, std::nullopt, "", 0},
        {"fewer rows than fit", 3, {}, 0, 0, "Row0", 150},
        {"a jump to the end of many", 100000,
         [this] { list->scroll_to_end(); }, 99996, 99996, "Row99996", 5000000},
        {"a jump into the middle", 1000, [this] { list->scroll_to(500); }, 500, 500, "Row500", 50000},
        {"rows added while at the bottom follow the end", 10,
         [this] {
             list->stick_to_end = true;
             list->scroll_to_end();
             // The jump settles before rows arrive, so the view really is at the end. The 13 rows
             // then leave 650 - 200 = 450 pixels above the view, which is nine rows.
             frames(1);
             for (int i = 0; i < 3; ++i)
                 list->add_row();
         },
         9, 9, "Row9", 650},
        {"rows added while scrolled up leave the view where it is", 10,
         [this] {
             // Following is on here too, but the view stands at the top: only a view already at
             // the end may be moved by new rows.
             list->stick_to_end = true;
             frames(1);
             for (int i = 0; i < 3; ++i)
                 list->add_row();
         },
         0, 0, "Row0", 650},
        {"rows replaced while scrolled keep the place", 100,
         [this] {
             list->scroll_to(50);
             frames(1);
             // Changed before set_rows, so that New50 proves the rows were filled again. The
             // offset 50 * 50 = 2500 still fits, as 80 rows allow up to 3800.
             prefix = "New";
             list->set_rows(80);
         },
         50, 50, "New50", 4000},
        {"rows replaced by fewer stop at the new end", 100,
         [this] {
             list->scroll_to(50);
             frames(1);
             // Twenty rows allow a scroll of 1000 - 200 = 800 at most, so the old offset of 2500
             // is cut back to row 16.
             list->set_rows(20);
         },
         16, 16, "Row16", 1000},
        {"the wheel re-fills rows for the indices scrolled to", 1000,
         [this] {
             // 40 pixels a step: 25 steps are 1000 pixels, 20 rows on.
             eng().input().scroll({100, 100}, {0, -25});
             frames(1);
         },
         20, 20, "Row20", 50000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefix = "Row";
        // One list serves all the cases. Following goes off before the count changes, and the
        // scroll to 0 is needed because set_rows by itself keeps the place.
        list->stick_to_end = false;
        list->set_rows(c.rows);
        list->scroll_to(0);
        frames(1);
        if (c.act)
            c.act();
        frames(1);
        EXPECT_NEAR(list->content_length(), c.length, 0.01f);
        EXPECT_NEAR(list->content->transform().rect().height, c.length, 0.01f);
        EXPECT_EQ(top_index(), c.top);
        if (c.top) {
            ASSERT_TRUE(list->row(*c.top));
            EXPECT_EQ(list->row(*c.top)->name(), c.top_name);
        }
        EXPECT_EQ(tap_at(189), c.tapped);
        // Only a screenful and its margins exist, however many rows there are.
        EXPECT_LE(list->built_row_count(), 4u + 1 + 2 * list->margin_rows);
    }
    // The counter is not reset between cases, so this one bound covers them all, the 100000 rows
    // included.
    EXPECT_LE(made, 12) << "rows are made once and re-filled";
}

TEST_F(ScrollListTest, TheNewestChatLineStaysInViewAsLinesOfTheirOwnHeightArrive)
{
    // Lines of 30, 60 or 90 by index; measured without building, the estimate is 50.
    std::vector<float> heights;
    for (int i = 0; i < 500; ++i)
        heights.push_back(30.0f * static_cast<float>(1 + i % 3));
    // Reads the vector by reference, so a new line's height has to be pushed before add_row makes
    // its index known.
    list->row_height = [&heights](std::size_t i) { return heights[i]; };
    list->estimated_row_height = 50;
    list->stick_to_end = true;
    list->set_rows(heights.size());
    list->scroll_to_end();
    frames(1);
    Object* last = list->row(499);
    ASSERT_TRUE(last);
    EXPECT_NEAR(screen_rect(*last).y, 0, 0.01f) << "the newest ends at the view's bottom";
    // Index 499 leaves 1 when divided by 3, so its height is 60, not the estimated 50.
    EXPECT_NEAR(screen_rect(*last).height, heights[499], 0.01f);
    heights.push_back(90);
    list->add_row();
    frames(1);
    ASSERT_TRUE(list->row(500));
    EXPECT_NEAR(screen_rect(*list->row(500)).y, 0, 0.01f);
    EXPECT_NEAR(screen_rect(*list->row(500)).height, 90, 0.01f);
    // Once every line is measured the content is exactly their sum.
    frames(20);
    // The 501 lines add up to 30060, while the estimate alone would give 25050; the view must
    // still rest at the end after that correction.
    float sum = 0;
    for (float h : heights)
        sum += h;
    EXPECT_NEAR(list->content_length(), sum, 0.5f);
    EXPECT_TRUE(list->at_end());
    EXPECT_NEAR(screen_rect(*list->row(500)).y, 0, 0.01f);
}

TEST_F(ScrollListTest, RightToLeftRowsAreMirroredOnceHoweverOftenTheyAreRefilled)
{
    int mirrored = 0;
    // Mirroring a row twice would put its mark back on the left, so this hook has to run once per
    // row made, not once per fill.
    list->prepare_row = [&mirrored](Object& row) {
        mirror_horizontally(row);
        ++mirrored;
    };
    list->set_rows(1000);
    frames(1);
    for (int step = 0; step < 10; ++step) {
        // Ten steps of 7 notches at 40 pixels move 2800 pixels, 56 rows on, far enough that rows
        // are used again for other indices.
        eng().input().scroll({100, 100}, {0, -7});
        frames(1);
    }
    std::size_t built = list->built_row_count();
    EXPECT_EQ(mirrored, static_cast<int>(built));
    // Every row shown has its mark at the right edge, as the mirror puts it.
    for (std::size_t i = 0; i < list->row_count(); ++i)
        if (Object* row = list->row(i); row && row->active_self()) {
            Rect mark = screen_rect(*row->child(0));
            EXPECT_NEAR(mark.x + mark.width, 200, 0.01f) << i;
        }
}

} // namespace
