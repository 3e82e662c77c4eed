// When brindle-check shows its progress line, how often, and what it says.
#include "check/progress.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

TEST(Progress, Shows_Only_On_A_Terminal_And_Never_When_Quiet) {
    EXPECT_TRUE(Shows_Progress(true, false));
    EXPECT_FALSE(Shows_Progress(true, true));
    EXPECT_FALSE(Shows_Progress(false, false));
    EXPECT_FALSE(Shows_Progress(false, true));
}

TEST(Progress, Updates_At_Most_Once_Per_Interval) {
    using namespace std::chrono_literals;
    TProgress_Throttle throttle;
    const auto start = TProgress_Throttle::TClock::time_point{} + 1h;
    EXPECT_TRUE(throttle.Due(start)) << "the first page shows at once";
    EXPECT_FALSE(throttle.Due(start + 1ms));
    EXPECT_FALSE(throttle.Due(start + Progress_Interval - 1ms));
    EXPECT_TRUE(throttle.Due(start + Progress_Interval));
    EXPECT_FALSE(throttle.Due(start + Progress_Interval + 10ms));
    EXPECT_TRUE(throttle.Due(start + 10s));
}

TEST(Progress, The_Line_Overwrites_Itself_And_Fits_The_Terminal) {
    EXPECT_EQ(Progress_Line(1, "/site/index.html", 80), "\r1 page read: /site/index.html\033[K");
    EXPECT_EQ(Progress_Line(12, "/site/a/b/c/page.html", 32), "\r12 pages read: ...b/c/page.html\033[K");
    // 32 columns: 15 for the count, one left free, 16 for "..." and the path's end.
    EXPECT_EQ(Progress_Line(12, "/site/a/b/c/page.html", 32).size(), 1 + 31 + 3u);
    // No UTF-8 character is cut in two.
    EXPECT_EQ(Progress_Line(12, "/site/\xC3\xA9t\xC3\xA9/page.html", 31),
              "\r12 pages read: ...\xC3\xA9/page.html\033[K");
    EXPECT_EQ(Progress_Line(12, "/site/\xC3\xA9t\xC3\xA9/page.html", 30),
              "\r12 pages read: .../page.html\033[K");
    EXPECT_EQ(Progress_Line(12, "/site/page.html", 10), "\r12 pages read: \033[K") << "no room for the path";
}

}  // namespace
}  // namespace brindle
