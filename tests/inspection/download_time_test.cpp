/*
 * Checks how a page's size and a line speed become an estimated download time, and when that time
 * is reported. The speed in bits per second is first rounded to whole bytes per second, the size
 * is divided by it and rounded again, and Time_Check logs a warning if the result lies above the
 * limit in the settings. Time_Check gets the settings as an argument although the log was built
 * from them too, so the tests pass equal ones to both.
 */
#include "inspection/download_time.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace brindle {
namespace {

// The level switches are left alone, because the time message does not depend on them. The message
// limit is high enough not to interfere.
TInspection_Settings Time_Settings(std::int32_t bits_per_second, std::int32_t time_limit) {
    TInspection_Settings settings;
    settings.Load_Times = true;
    settings.Bits_Per_Second = bits_per_second;
    settings.Time_Limit = time_limit;
    settings.Log_Settings.Message_Limit = 100;
    return settings;
}

// Every row fits bits × 2 / 9, rounded to the nearest whole number: 56600 gives 12577.8 and so
// 12578, while 9600 gives 2133.3 and so 2133.
TEST(Download_Time, Converts_Every_Offered_Speed_To_Bytes_Per_Second) {
    const struct {
        std::int32_t bits, bytes;
    } speeds[] = {{128000, 28444}, {56600, 12578}, {33600, 7467}, {28800, 6400}, {14400, 3200}, {9600, 2133}};
    for (const auto& speed : speeds) {
        SCOPED_TRACE(speed.bits);
        EXPECT_EQ(Bytes_Per_Second(speed.bits), speed.bytes);
    }
}

// An exact half goes to the even neighbour, so 5/2 falls to 2 while 7/2 rises to 4. Other
// fractions go to the nearest number, as 4/3 and 5/3 show.
TEST(Download_Time, Rounds_Halves_To_The_Even_Neighbour) {
    const struct {
        std::int64_t numerator, denominator, rounded;
    } cases[] = {{1, 2, 0}, {3, 2, 2}, {5, 2, 2}, {7, 2, 4}, {9, 2, 4}, {4, 3, 1}, {5, 3, 2}, {0, 7, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.numerator) + "/" + std::to_string(c.denominator));
        EXPECT_EQ(Round_Half_Even(c.numerator, c.denominator), c.rounded);
    }
}

// The speed is rounded before the division, which shows at small values: 3 bits per second become
// 1 byte per second, so 3 bytes take 3 seconds and not 4.5. The exact halves at 6400 bytes per
// second apply the even rule to the result.
TEST(Download_Time, Estimates_Seconds_Rounded_Half_To_Even) {
    const struct {
        std::int64_t size;
        std::int32_t bits, seconds;
    } cases[] = {
        {0, 28800, 0},     {12800 + 2 * 32000, 28800, 12},  // a page and two images at 6400 bytes per second
        {50000, 33600, 7},                                  // 6.696 seconds at 7467 bytes per second
        {3200, 28800, 0},                                   // 0.5
        {9600, 28800, 2},                                   // 1.5
        {16000, 28800, 2},                                  // 2.5
        {22400, 28800, 4},                                  // 3.5
        {6399, 28800, 1},  {3, 3, 3},                       // 3 bits per second round up to 1 byte per second
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes at " + std::to_string(c.bits));
        EXPECT_EQ(Download_Seconds(c.size, c.bits), std::optional<std::int32_t>(c.seconds));
    }
}

// A byte rate of zero or less cannot be divided by, so the result is empty and not 0, which would
// read as an instant download. At 2 bits per second the rate is 0.44 and still rounds to 0.
TEST(Download_Time, Gives_No_Estimate_Without_A_Speed) {
    // No speed chosen gives 1 bit per second, which rounds to 0 bytes per second.
    for (std::int32_t bits : {1, 2, 0, -9600}) {
        SCOPED_TRACE(bits);
        EXPECT_EQ(Download_Seconds(50000, bits), std::nullopt);
        // With a limit of 0 any positive estimate would be reported, so an empty log shows that
        // there was none.
        THTML_Error_Log log(Time_Settings(bits, 0));
        Time_Check(log, 50000, Time_Settings(bits, 0));
        EXPECT_EQ(log.Count(), 0u);
    }
}

// 3 bits per second is the slowest speed in these tests that still gives a rate, 1 byte per
// second. The largest size would then take far more seconds than 32 bits can hold, so the result
// stops at the maximum instead of wrapping round.
TEST(Download_Time, Holds_A_Huge_Estimate_At_The_Largest_Value) {
    EXPECT_EQ(Download_Seconds(std::numeric_limits<std::int64_t>::max(), 3),
              std::numeric_limits<std::int32_t>::max());
    // A negative size gives an estimate of 0, not an empty one.
    EXPECT_EQ(Download_Seconds(-5, 28800), 0);
}

// 76800 bytes at 6400 bytes per second take 12 seconds. A limit of 10 is exceeded, a limit of 12
// is merely reached and so stays silent.
TEST(Time_Check, Reports_An_Estimate_Strictly_Above_The_Limit) {
    const std::int64_t total = 12800 + 2 * 32000;
    THTML_Error_Log over(Time_Settings(28800, 10));
    Time_Check(over, total, Time_Settings(28800, 10));
    ASSERT_EQ(over.Count(), 1u);
    const TLogged_Message& message = *over.Messages()[0];
    EXPECT_EQ(message.As_Located(), nullptr);
    EXPECT_EQ(message.Level, TMessage_Level::Warning);
    // The level is Warning but the label is "Time", so the two must be given separately when
    // logging.
    EXPECT_EQ(message.Severity, "Time");
    EXPECT_EQ(
        message.Text,
        "Typical download time (at 28800) will be 12 seconds. Total download size (including images) is "
        "76800 bytes");

    THTML_Error_Log at_limit(Time_Settings(28800, 12));
    Time_Check(at_limit, total, Time_Settings(28800, 12));
    EXPECT_EQ(at_limit.Count(), 0u);

    THTML_Error_Log empty_page(Time_Settings(28800, 0));
    // Even a limit of 0 does not report an empty page, since 0 seconds are not above it.
    Time_Check(empty_page, 0, Time_Settings(28800, 0));
    EXPECT_EQ(empty_page.Count(), 0u);
}

TEST(Time_Check, Needs_No_Level_Switch_But_Respects_The_Limit) {
    TInspection_Settings settings = Time_Settings(9600, 0);
    // Turns every level off, warnings included. The message must come all the same: 100000 bytes
    // at 2133 per second take 47 seconds, above the limit of 0.
    settings.Log_Settings.Level_Switches = {};
    THTML_Error_Log quiet(settings);
    Time_Check(quiet, 100000, settings);
    EXPECT_EQ(quiet.Count(), 1u);

    // One earlier message now fills the log, so the time message is replaced by the discard
    // notice.
    settings.Log_Settings.Message_Limit = 1;
    THTML_Error_Log full(settings);
    full.Log(TMessage_Level::Error, "Error", "first");
    Time_Check(full, 100000, settings);
    ASSERT_EQ(full.Count(), 2u);
    EXPECT_EQ(full.Messages()[1]->Text, Discard_Notice_Text);
}

}  // namespace
}  // namespace brindle
