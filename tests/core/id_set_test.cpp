#include "core/id_set.h"

#include <gtest/gtest.h>

#include <vector>

namespace brindle {
namespace {

// Members on both sides of a word boundary, the first and the last id.
constexpr TId_Set<130> Spread = {0, 5, 63, 64, 127, 129};

TEST(Id_Set, Any_Member_Tries_Every_Member_In_Order_And_Stops_At_The_First_Yes) {
    std::vector<unsigned> tried;
    EXPECT_FALSE(Spread.Any_Member([&](unsigned id) {
        tried.push_back(id);
        return false;
    }));
    EXPECT_EQ(tried, (std::vector<unsigned>{0, 5, 63, 64, 127, 129}));

    tried.clear();
    EXPECT_TRUE(Spread.Any_Member([&](unsigned id) {
        tried.push_back(id);
        return id >= 64;
    }));
    EXPECT_EQ(tried, (std::vector<unsigned>{0, 5, 63, 64}));

    EXPECT_FALSE(TId_Set<130>{}.Any_Member([](unsigned) { return true; }));
    static_assert(Spread.Any_Member([](unsigned id) { return id == 129; }));
}

}  // namespace
}  // namespace brindle
