/*
 * Pushes values onto a TStack and checks that they come back last first, and that a pop with
 * nothing left throws and does no damage.
 */
#include "core/stack.h"

#include <gtest/gtest.h>

#include <vector>

namespace brindle {
namespace {

TEST(Stack, Pops_In_Reverse_Order_Of_Pushing) {
    // The lowest 32-bit value is written as a subtraction because 2147483648 alone does not fit a
    // 32-bit int.
    const std::vector<std::vector<std::int32_t>> cases = {
        {1, 2},
        {7},
        {-1, 0, 2147483647, -2147483647 - 1, 5},
    };
    for (const auto& values : cases) {
        SCOPED_TRACE(testing::PrintToString(values));
        TStack stack;
        EXPECT_TRUE(stack.Is_Empty());
        for (std::int32_t value : values) stack.Push(value);
        EXPECT_FALSE(stack.Is_Empty());
        for (auto it = values.rbegin(); it != values.rend(); ++it) EXPECT_EQ(stack.Pop(), *it);
        EXPECT_TRUE(stack.Is_Empty());
    }
}

TEST(Stack, Pop_Of_An_Empty_Stack_Raises_And_Changes_Nothing) {
    TStack stack;
    stack.Push(3);
    (void)stack.Pop();
    // The second round would fail if the first failed pop had moved the depth below zero.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            (void)stack.Pop();
            ADD_FAILURE() << "no exception";
        } catch (const EStack_Empty& e) {
            EXPECT_STREQ(e.what(), "Attempt to access empty stack");
        }
        EXPECT_TRUE(stack.Is_Empty());
    }
    stack.Push(4);
    EXPECT_EQ(stack.Pop(), 4);
    // The exception has to be catchable as EBrindle_Error too.
    EXPECT_THROW((void)stack.Pop(), EBrindle_Error);
}

}  // namespace
}  // namespace brindle
