// The snapshot of the inspection options that one exploration of a site hands
// to every page it creates. Page analysis reads only this record, never the
// live options, so what the user changes meanwhile takes effect at the next
// exploration. Each page's log keeps its own copy of the log block, so the
// record may be released while pages and logs live on.
//
// Plain data only: which option fills which field is decided where the
// options are kept. A value-initialised record is all zeros and falses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "html/element_table.h"
#include "html/standards.h"

namespace brindle {

/// Number of entries of TLog_Settings::Level_Switches (message levels 0..7).
inline constexpr std::size_t Level_Switch_Count = 8;

/// The settings block that a message log copies.
struct TLog_Settings {
    /// A catalogue message of level n is logged only when entry n is true.
    /// Entry 0 (system) is meant to be true, entries 4 to 7 false.
    std::array<bool, Level_Switch_Count> Level_Switches{};
    /// The most messages one log holds before its discard notice.
    std::int32_t Message_Limit = 0;
    /// When false, each hint kind is logged at most once per page.
    bool Repeat_Hints = false;

    friend constexpr bool operator==(const TLog_Settings&, const TLog_Settings&) = default;
};

/// The inspection options in force for one exploration.
struct TInspection_Settings {
    /// Attribute, per-tag, permitted-content and document-level checks run.
    bool Inspect = false;
    /// Links whose local target is missing are reported.
    bool Broken_Links = false;
    /// The block each page's log copies.
    TLog_Settings Log_Settings;
    /// Elements that the chosen browser versions ignore are reported.
    bool Browser_Compatibility = false;
    /// The oldest version to be served, indexed by TBrowser.
    std::array<TBrowser_Version, Browser_Count> Browser_Versions{};
    /// The download-time check runs.
    bool Load_Times = false;
    /// Download time in seconds above which a page is reported.
    std::int32_t Time_Limit = 0;
    /// Connection speed of the download estimate.
    std::int32_t Bits_Per_Second = 0;
    /// Elements outside Permitted are reported.
    bool Standards = false;
    /// The elements that the chosen standard levels and extensions allow.
    TElement_Set Permitted;
    /// The absolute folder that links beginning with "/" start from; empty
    /// for the root of the file system.
    std::string Site_Root;
    /// The largest file read as a page, in bytes; a larger one is refused
    /// with a system message. 0 for no limit.
    std::int64_t Page_Size_Limit = 0;

    friend constexpr bool operator==(const TInspection_Settings&, const TInspection_Settings&) = default;
};

}  // namespace brindle
