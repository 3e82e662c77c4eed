/*
 * Checks TText_Map, a map with text keys, first by hand on a few keys and then against
 * std::unordered_map. The first test follows one map through its life, so each step relies on what
 * the earlier ones left in it. The second applies the same random steps to both maps and compares
 * them at the end.
 */
#include "core/text_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>

namespace brindle {
namespace {

TEST(Text_Map, Finds_Sets_And_Erases_Keys) {
    TText_Map<std::int64_t> map;
    EXPECT_EQ(map.Find("a"), nullptr) << "an empty map";
    EXPECT_FALSE(map.Erase("a"));

    map.Set("/site/a.html", 1);
    map.Set("", 2);  // the empty text is a key like any other
    map.Set("/site/a.htm", 3);
    ASSERT_NE(map.Find("/site/a.html"), nullptr);
    EXPECT_EQ(*map.Find("/site/a.html"), 1);
    EXPECT_EQ(*map.Find(""), 2);
    EXPECT_EQ(*map.Find("/site/a.htm"), 3) << "a key that is the start of another";
    EXPECT_EQ(map.Find("/site/A.html"), nullptr) << "keys keep their letter case";
    EXPECT_EQ(map.Count(), 3u);

    map.Set("/site/a.html", 4);
    EXPECT_EQ(*map.Find("/site/a.html"), 4) << "setting a key again changes its value";
    EXPECT_EQ(map.Count(), 3u);

    EXPECT_TRUE(map.Erase("/site/a.html"));
    EXPECT_FALSE(map.Contains("/site/a.html"));
    EXPECT_FALSE(map.Erase("/site/a.html"));
    EXPECT_TRUE(map.Contains("/site/a.htm")) << "erasing one key leaves the others";
    map.Set("/site/a.html", 5);
    EXPECT_EQ(*map.Find("/site/a.html"), 5) << "an erased key can come back";

    map.Clear();
    EXPECT_EQ(map.Count(), 0u);
    EXPECT_FALSE(map.Contains(""));
    map.Set("x", 6);
    EXPECT_EQ(*map.Find("x"), 6);
}

// Random sets and erasures over a few thousand keys, against the standard
// map: the table grows many times and reuses deleted slots on the way.
TEST(Text_Map, Agrees_With_A_Standard_Map_Through_Growth_And_Erasure) {
    // The fixed seed repeats the same steps in each run, so a failure can be reproduced.
    std::mt19937 random(7);
    TText_Map<std::uint32_t> map;
    std::unordered_map<std::string, std::uint32_t> model;
    for (int step = 0; step < 60000; ++step) {
        const std::string key = "/site/area" + std::to_string(random() % 5000) + "/page.html";
        // About one step in four erases. Some of those keys are absent, so both answers of Erase
        // are compared with the 0 or 1 that the model returns.
        if (random() % 4 == 0) {
            EXPECT_EQ(map.Erase(key), model.erase(key) == 1) << key;
        } else {
            const std::uint32_t value = static_cast<std::uint32_t>(random());
            map.Set(key, value);
            model[key] = value;
        }
    }
    EXPECT_EQ(map.Count(), model.size());
    // Walks the whole key range, not just the model's keys, so that a key wrongly left in the map
    // is found as well.
    for (int i = 0; i < 5000; ++i) {
        const std::string key = "/site/area" + std::to_string(i) + "/page.html";
        const auto expected = model.find(key);
        const std::uint32_t* found = map.Find(key);
        // This has to be an ASSERT: with a key found only in the map, going on would dereference
        // the model's end iterator.
        ASSERT_EQ(found != nullptr, expected != model.end()) << key;
        if (found != nullptr) {
            EXPECT_EQ(*found, expected->second) << key;
        }
    }
}

}  // namespace
}  // namespace brindle
