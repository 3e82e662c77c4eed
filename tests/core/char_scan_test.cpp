/*
 * Checks that trimming works inward from both ends and leaves inner spaces alone.
 */
#include "core/char_scan.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

TEST(Trim_Spaces, Removes_Only_Outer_Spaces) {
    EXPECT_EQ(Trim_Spaces("  page.htm  "), "page.htm");
    EXPECT_EQ(Trim_Spaces("my page.htm"), "my page.htm");
    // A tab or newline counts as text, so nothing is cut here.
    EXPECT_EQ(Trim_Spaces("\tpage.htm\n"), "\tpage.htm\n");
    EXPECT_EQ(Trim_Spaces("    "), "");
    EXPECT_EQ(Trim_Spaces(""), "");
}

}  // namespace
}  // namespace brindle
