/*
 * Exercises a counter that keeps running amounts in the preference store, one float under the
 * event's own name, plus a single text entry that lists the names in the order they were first
 * added. Adding updates both, building a model walks the list and looks up the amounts, and
 * clearing walks the same list to delete them. The tests read and plant raw entries in the store
 * as well, because the list and the amounts have to agree.
 */
#include "core/event_count_queue.h"

#include "core/core_fixture.h"

namespace {

class EventCountQueueTest : public CoreTest {};

TEST_F(EventCountQueueTest, CountsAddUpAndEachNameIsListedOnce)
{
    ASSERT_TRUE(EventCountQueue::AddEventCount("book", 1));
    ASSERT_TRUE(EventCountQueue::AddEventCount("book", 2.5f));
    // A name that begins another listed name is a name of its own.
    ASSERT_TRUE(EventCountQueue::AddEventCount("bookshelf", 1));
    // Coming last, this name needs a match on whole elements: a plain text search for "/boo" in
    // "//book/bookshelf" would hit the start of "/book" and leave the new name unlisted.
    ASSERT_TRUE(EventCountQueue::AddEventCount("boo", 4));

    EXPECT_EQ(store.get_string("ZQSavedEventsKey"), "//book/bookshelf/boo");
    EXPECT_EQ(store.get_float("book"), 3.5f);
    const auto events = EventCountQueue::BuildEventsModel().Events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].key, "book");
    EXPECT_EQ(events[0].value, 3.5f);
    EXPECT_EQ(events[1].key, "bookshelf");
    EXPECT_EQ(events[2].key, "boo");
    EXPECT_EQ(events[2].value, 4);
}

TEST_F(EventCountQueueTest, BuildReadsTheListAsStored)
{
    struct Case {
        const char* list; // nullptr: no list stored
        std::vector<std::pair<std::string, float>> events;
    };
    // The last row splits at the slashes into empty, empty, a, empty, b and a. The key a holds 2,
    // b holds nothing and so counts 1, and the second a adds no further event.
    const Case cases[] = {
        {nullptr, {}},
        {"", {}},
        {"/", {}},
        // A listed name whose amount was deleted counts 1; empty elements and repeats are skipped.
        {"//a//b/a", {{"a", 2}, {"b", 1}}},
    };
    for (const auto& c : cases) {
        store.delete_all();
        if (c.list)
            store.set_string("ZQSavedEventsKey", c.list);
        store.set_float("a", 2);
        std::vector<std::pair<std::string, float>> got;
        for (const auto& e : EventCountQueue::BuildEventsModel().Events)
            got.emplace_back(e.key, e.value);
        EXPECT_EQ(got, c.events) << (c.list ? c.list : "(none)");
    }
}

TEST_F(EventCountQueueTest, ClearDeletesAmountsAndList)
{
    EventCountQueue::AddEventCount("a", 1);
    EventCountQueue::AddEventCount("b", 2);
    store.set_string("keep", "other");
    EventCountQueue::ClearEventCounts();
    EXPECT_FALSE(store.has_key("a"));
    EXPECT_FALSE(store.has_key("b"));
    EXPECT_FALSE(store.has_key("ZQSavedEventsKey"));
    EXPECT_TRUE(EventCountQueue::BuildEventsModel().Events.empty());
    EXPECT_EQ(store.get_string("keep"), "other");
    // Counting starts again from an empty list.
    EventCountQueue::AddEventCount("a", 1);
    EXPECT_EQ(store.get_string("ZQSavedEventsKey"), "//a");
}

TEST_F(EventCountQueueTest, ClearLeavesAListedKeyThatHoldsAnotherKind)
{
    // The list is planted by hand, since AddEventCount refuses a name whose key already holds
    // text.
    store.set_string("ZQSavedEventsKey", "//ZQCoin");
    store.set_string("ZQCoin", "150");
    EventCountQueue::ClearEventCounts();
    EXPECT_EQ(store.get_string("ZQCoin"), "150");
    EXPECT_FALSE(store.has_key("ZQSavedEventsKey"));
}

TEST_F(EventCountQueueTest, RefusesNamesAndAmountsThatWouldCorruptStoredData)
{
    store.set_string("ZQCoin", "150");
    store.set_int("level", 3);
    const std::pair<std::string, float> refused[] = {
        {"", 1},
        {"a/b", 1},
        {"/", 1},
        {"ZQSavedEventsKey", 1},
        {"ZQCoin", 1},
        {"level", 1},
        {"ok", std::numeric_limits<float>::infinity()},
        {"ok", std::numeric_limits<float>::quiet_NaN()},
        {"big", std::numeric_limits<float>::max()}, // its sum with the stored count overflows
    };
    // Adding the largest float to itself gives infinity, so the "big" row is refused for its sum
    // although both operands are finite.
    store.set_float("big", std::numeric_limits<float>::max());
    for (const auto& [name, amount] : refused)
        EXPECT_FALSE(EventCountQueue::AddEventCount(name, amount)) << name;
    // A refusal must leave the list untouched too, or a later clear would act on a key that was
    // never counted.
    EXPECT_FALSE(store.has_key("ZQSavedEventsKey"));
    EXPECT_FALSE(store.has_key("ok"));
    EXPECT_EQ(store.get_string("ZQCoin"), "150");
    EXPECT_EQ(store.get_int("level"), 3);
    EXPECT_EQ(store.get_float("big"), std::numeric_limits<float>::max());
}

} // namespace
