// The progress line of brindle-check: while standard error is a terminal and
// the run is not quiet, one line that overwrites itself with the number of
// pages read and the path of the current one, a few times a second at most.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace brindle {

/// The least time between two updates of the progress line.
inline constexpr std::chrono::milliseconds Progress_Interval{250};

/// Whether the run shows a progress line: only on a terminal, never when quiet.
constexpr bool Shows_Progress(bool error_is_terminal, bool quiet) { return error_is_terminal && !quiet; }

/// Decides when the progress line is due: the first time, then once
/// Progress_Interval has passed since the last update.
class TProgress_Throttle {
public:
    using TClock = std::chrono::steady_clock;

    bool Due(TClock::time_point now) {
        if (Shown && now - Last < Progress_Interval) return false;
        Shown = true;
        Last = now;
        return true;
    }

private:
    bool Shown = false;
    TClock::time_point Last{};
};

/// The progress line: a carriage return, "N pages read: PATH" cut to `width`
/// columns (the path loses its start, shown as "..."), and the terminal's
/// erase-to-end-of-line.
std::string Progress_Line(std::size_t pages, std::string_view path, std::size_t width);

/// What clears the progress line once the run is over.
inline constexpr std::string_view Progress_Clear = "\r\033[K";

}  // namespace brindle
