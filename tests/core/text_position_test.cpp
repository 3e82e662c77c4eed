/*
 * Checks how a TText_Position is printed, ordered, compared and cleared.
 */
#include "core/text_position.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

TEST(Text_Position, Shows_The_Row_From_One_And_The_Column_As_Stored) {
    EXPECT_EQ(Position_Text({0, 1}), "[Row:1,Col:1]");
    // Lines are stored from 0, so 9 is shown as row 10, while column 12 stays 12.
    EXPECT_EQ(Position_Text({9, 12}), "[Row:10,Col:12]");
    EXPECT_EQ(Position_Text({}), "[Row:0,Col:-1]");
}

TEST(Text_Position, Orders_By_Line_Then_Column) {
    // The line decides first: {0, 5} is less than {1, 1} despite its larger column. Equal
    // positions are not less.
    const struct {
        TText_Position a, b;
        bool less, equal;
    } cases[] = {
        {{0, 5}, {1, 1}, true, false},
        {{1, 1}, {0, 5}, false, false},
        {{2, 3}, {2, 4}, true, false},
        {{2, 3}, {2, 3}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Position_Text(c.a) + " " + Position_Text(c.b));
        EXPECT_EQ(Position_Less(c.a, c.b), c.less);
        EXPECT_EQ(Positions_Equal(c.a, c.b), c.equal);
    }
    TText_Position p{4, 4};
    Clear_Position(p);
    EXPECT_EQ(p, (TText_Position{-1, -1}));
}

}  // namespace
}  // namespace brindle
