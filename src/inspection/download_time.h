// The download-time estimate of a page: how long the page file and every
// image it links to take to arrive over the connection the user chose, and
// the message given when that exceeds the user's threshold. The sizes are
// summed by the page's links pass; this module only converts and compares.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "inspection/html_error_log.h"
#include "inspection/inspection_settings.h"

namespace brindle {

/// numerator / denominator rounded to the nearest integer, a half to the even
/// neighbour. Both must be at least 0 and the denominator more than 0.
constexpr std::int64_t Round_Half_Even(std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t quotient = numerator / denominator;
    const std::int64_t twice_remainder = 2 * (numerator % denominator);
    if (twice_remainder > denominator || (twice_remainder == denominator && quotient % 2 != 0))
        return quotient + 1;
    return quotient;
}

/// The bytes per second a line speed gives: bits per second divided by 4.5
/// (start, stop and protocol overhead included), rounded half to even. 0 for
/// a speed of less than 3 bits per second, negative speeds included.
constexpr std::int32_t Bytes_Per_Second(std::int32_t bits_per_second) {
    if (bits_per_second <= 0) return 0;
    return static_cast<std::int32_t>(Round_Half_Even(std::int64_t{2} * bits_per_second, 9));
}

static_assert(Bytes_Per_Second(28800) == 6400 && Bytes_Per_Second(33600) == 7467 && Bytes_Per_Second(1) == 0);

/// Seconds to download size bytes at bits_per_second, rounded half to even
/// (a negative size counts as 0, and an estimate past the 32-bit range is held
/// at its largest value). None when the speed gives 0 bytes per second: no
/// speed was chosen, so there is nothing to estimate.
std::optional<std::int32_t> Download_Seconds(std::int64_t size, std::int32_t bits_per_second);

/// Logs the "Time" message when the estimate for total_size at the settings'
/// Bits_Per_Second exceeds their Time_Limit; logs nothing when no estimate
/// can be made. Ignores Load_Times: the caller runs the check only when it is
/// on. The message needs no level switch and no Inspect.
void Time_Check(THTML_Error_Log& log, std::int64_t total_size, const TInspection_Settings& settings);

}  // namespace brindle
