/*
 * Turns a byte total into whole seconds and logs a message only when they exceed the limit; an
 * estimate equal to the limit stays silent.
 */
#include "inspection/download_time.h"

#include <algorithm>

namespace brindle {

namespace {
constexpr std::int64_t Int32_Max = std::numeric_limits<std::int32_t>::max();
}

std::optional<std::int32_t> Download_Seconds(std::int64_t size, std::int32_t bits_per_second) {
    const std::int32_t rate = Bytes_Per_Second(bits_per_second);
    if (rate == 0) return std::nullopt;
    // At 28800 bits per second the rate is 6400, so 16000 bytes (2.5 s) give 2 and 22400 bytes
    // (3.5 s) give 4.
    const std::int64_t seconds = Round_Half_Even(std::max<std::int64_t>(size, 0), rate);
    return static_cast<std::int32_t>(std::min(seconds, Int32_Max));
}

void Time_Check(THTML_Error_Log& log, std::int64_t total_size, const TInspection_Settings& settings) {
    const std::optional<std::int32_t> seconds = Download_Seconds(total_size, settings.Bits_Per_Second);
    if (!seconds || *seconds <= settings.Time_Limit) return;
    const auto size = static_cast<std::int32_t>(std::clamp<std::int64_t>(total_size, 0, Int32_Max));
    log.Log_Time(size, settings.Bits_Per_Second, *seconds);
}

}  // namespace brindle
