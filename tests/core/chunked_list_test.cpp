/*
 * Checks that a chunked list keeps its items where they were first built. The first test fills
 * lists of sizes around the chunk borders and compares the address each item had when added with
 * its address later; the second follows a shared pointer's use count through a move, an assignment
 * and a clear.
 */
#include "core/chunked_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brindle {
namespace {

// Small chunks, so that a few dozen items pass from the doubling chunks into
// the ones of the largest size.
using TSmall_List = TChunked_List<std::string, 2, 8>;

TEST(Chunked_List, Holds_Every_Item_In_Order_Across_Chunks_Without_Moving_One) {
    // With chunks of 2, 4, 8 and then 8 again, the borders lie after 2, 6, 14 and 22 items, so 13,
    // 14 and 15 stop just before, on and just past a border, as do 22 and 23 on and past the next.
    for (const std::size_t count : {0u, 1u, 2u, 3u, 13u, 14u, 15u, 22u, 23u, 100u}) {
        SCOPED_TRACE(count);
        TSmall_List list;
        std::vector<const std::string*> places;
        for (std::size_t i = 0; i < count; ++i) {
            // Long enough that the text is not held inside the string itself.
            places.push_back(&list.emplace_back("item number " + std::to_string(i) + " of the list"));
        }
        ASSERT_EQ(list.size(), count);
        EXPECT_EQ(list.empty(), count == 0);
        std::size_t i = 0;
        for (const std::string& item : list) {
            EXPECT_EQ(item, "item number " + std::to_string(i) + " of the list");
            EXPECT_EQ(&item, places[i]) << "item " << i << " moved";
            EXPECT_EQ(&list[i], places[i]);
            ++i;
        }
        EXPECT_EQ(i, count);
        if (count > 0) {
            EXPECT_EQ(&list.back(), places.back());
        }
    }
}

TEST(Chunked_List, Moves_Whole_And_Destroys_Every_Item_Once) {
    const auto counter = std::make_shared<int>(0);
    TChunked_List<std::shared_ptr<int>, 2, 4> list;
    for (int i = 0; i < 11; ++i) list.push_back(counter);
    EXPECT_EQ(counter.use_count(), 12);
    const std::shared_ptr<int>* first = &list[0];

    TChunked_List<std::shared_ptr<int>, 2, 4> moved(std::move(list));
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(moved.size(), 11u);
    EXPECT_EQ(&moved[0], first) << "a move takes the chunks as they are";
    EXPECT_EQ(counter.use_count(), 12);

    TChunked_List<std::shared_ptr<int>, 2, 4> other;
    other.push_back(counter);
    other = std::move(moved);
    // Eleven items arrive and the one held before must go: eleven plus the counter itself make 12,
    // and a leaked item would show as 13.
    EXPECT_EQ(counter.use_count(), 12) << "the item that was there is destroyed";
    other.clear();
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(counter.use_count(), 1);
    other.push_back(counter);
    EXPECT_EQ(other.size(), 1u) << "a cleared list is used again";
}

}  // namespace
}  // namespace brindle
