// The hints about a page as a whole, given once the whole page has been walked
// and its links examined: a missing title, frames without an alternative,
// physical instead of logical text styles, a page that links nowhere, and
// links written as absolute file URLs. They rest only on which elements the
// walk met and on two facts of the links pass; each is an unlocated hint,
// logged at most once per page.
#pragma once

#include <array>

#include "html/element_table.h"
#include "inspection/html_error_log.h"

namespace brindle {

/// Per element id: a start tag of the element was met by the page walk
/// (content the walk skips, such as a SCRIPT element's, does not count).
using TElement_Presence = std::array<bool, Tag_Id_Count>;

/// What the links pass of a page found out for the document hints.
struct TLink_Summary {
    /// Some link is written as a "file:" URL.
    bool Uses_File_URL = false;
    /// Some link leads out of the page: any link that is not "#" and an
    /// anchor name (remote addresses, mail addresses and missing files count).
    bool Has_Outbound_Link = false;
};

/// Logs, in this order, the hints for file URLs, no outbound links, no TITLE,
/// frames without NOFRAMES, and B or I without STRONG or EM. Each goes through
/// Log_Kind, so it needs the hint switch and is logged at most once per page.
/// Ignores Inspect: the caller runs the hints only when it is on.
void Document_Hints(THTML_Error_Log& log, const TElement_Presence& present, const TLink_Summary& links);

}  // namespace brindle
