/*
 * Runs a table of keyed rows and a std::map through the same random operations and compares the
 * two along the way. A second test works at the row limit given to the constructor, where new keys
 * are turned away but kept ones can still change.
 */
#include "engine/services/kept_rows.h"

#include <map>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

using engine::KeptRows;

// What a row was put as, to compare the table against.
struct Expected {
    KeptRows::Kind kind;
    int as_int;
    float as_float;
    std::string text;
};

// Looks up each key from key0 to key(keys - 1), so rows that should be gone are checked too. With
// the equal sizes this rules out extra rows, provided the model has no key outside that range.
void expect_holds(const KeptRows& rows, const std::map<std::string, Expected>& model, int keys)
{
    ASSERT_EQ(rows.size(), model.size());
    for (int k = 0; k < keys; ++k) {
        const std::string key = "key" + std::to_string(k);
        const auto found = rows.find(key);
        const auto expected = model.find(key);
        ASSERT_EQ(found.has_value(), expected != model.end()) << key;
        if (!found)
            continue;
        // The value fields are compared whatever the kind, so those a row does not use must come
        // back as zero or empty.
        EXPECT_EQ(found->kind, expected->second.kind) << key;
        EXPECT_EQ(found->as_int, expected->second.as_int) << key;
        EXPECT_EQ(found->as_float, expected->second.as_float) << key;
        EXPECT_EQ(found->text, expected->second.text) << key;
    }
}

// Puts, replacements (texts growing and shrinking), erases and clears in a seeded random order,
// over enough keys that the table grows several times and its probes run into each other: the
// table always holds exactly what an ordinary map holds.
TEST(KeptRows, HoldsWhatWasPutThroughGrowthErasesAndClears)
{
    constexpr int kKeys = 3000;
    // Far above the 3000 possible keys, so the limit never refuses a row here.
    KeptRows rows(100000);
    std::map<std::string, Expected> model;
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int step = 0; step < 60000; ++step) {
        const std::string key = "key" + std::to_string(random() % kKeys);
        const unsigned what = random() % 10;
        // Of ten draws, 0 to 5 put, 6 to 8 erase, and 9 clears only on a multiple of 5000, which
        // keeps clears rare enough for the table to fill.
        if (what < 6) {
            KeptRows::Row row;
            Expected e{KeptRows::Kind::Missing, 0, 0, ""};
            switch (random() % 4) {
            case 0: break;
            case 1: row.kind = e.kind = KeptRows::Kind::Int; row.as_int = e.as_int = static_cast<int>(random()); break;
            case 2: row.kind = e.kind = KeptRows::Kind::Float; row.as_float = e.as_float = static_cast<float>(random() % 1000) / 8; break;
            default:
                row.kind = e.kind = KeptRows::Kind::Text;
                e.text = std::string(random() % 40, static_cast<char>('a' + random() % 26));
                row.text = e.text;
            }
            rows.put(key, row);
            model[key] = e;
        } else if (what < 9) {
            // The key may well be absent, and the erase must then change nothing.
            rows.erase(key);
            model.erase(key);
        } else if (step % 5000 == 0) {
            rows.clear();
            model.clear();
        }
        if (step % 6000 == 0)
            expect_holds(rows, model, kKeys);
    }
    expect_holds(rows, model, kKeys);
}

TEST(KeptRows, OnceFullOnlyTheRowsKeptChange)
{
    KeptRows rows(2);
    rows.put("a", {KeptRows::Kind::Int, 1});
    rows.put("b", {KeptRows::Kind::Int, 2});
    rows.put("c", {KeptRows::Kind::Int, 3});
    EXPECT_FALSE(rows.find("c"));
    // A full table still accepts a new value for a key it holds, even a longer text.
    rows.put("a", {KeptRows::Kind::Text, 0, 0, "a longer text than the room it had"});
    ASSERT_TRUE(rows.find("a"));
    EXPECT_EQ(rows.find("a")->text, "a longer text than the room it had");
    // Frees the place that lets "c" in on the second try.
    rows.erase("b");
    rows.put("c", {KeptRows::Kind::Int, 3});
    ASSERT_TRUE(rows.find("c"));
    EXPECT_EQ(rows.find("c")->as_int, 3);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_FALSE(KeptRows(0).find("a"));
}

} // namespace
