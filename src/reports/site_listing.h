// The printed listing of a site: one line per page and per shown link, in the
// order and with the choice of links of the site tree, indented six spaces per
// level, with missing targets struck out and pages met before in italics.
//
// The listing is made from the pages that the site's last exploration left.
// A page that let its links go once walked (TSite_Exploration::Set_Keep_Links)
// has them read again from its file; nothing else is read from disk. It is built here as lines of styled
// runs, and the application prints the runs as they are.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exceptions.h"
#include "core/notice.h"

namespace brindle {

class TOptions;
class TSite_Exploration;

/// A piece of a printed line in one style.
struct TPrint_Run {
    std::string Text;
    bool Bold = false;
    bool Italic = false;
    bool Strike_Out = false;

    friend bool operator==(const TPrint_Run&, const TPrint_Run&) = default;
};

/// A printed line: its runs from left to right; an empty line has none.
using TPrint_Line = std::vector<TPrint_Run>;

/// Raised when the listing needs a page that the site does not hold.
class EPrintFailure : public EBrindle_Error {
public:
    EPrintFailure() : EBrindle_Error("Site Print Failure") {}
};

/// The first line of a listing; the program's version follows.
inline constexpr std::string_view Site_Listing_Title = "Site View listing, produced by Brindle ";
/// The second line of a listing; the root page's path follows.
inline constexpr std::string_view Site_Listing_Root = "for Page ";
/// Spaces per level of indentation.
inline constexpr std::size_t Site_Listing_Indent = 6;
/// Where a failure that ends a listing is reported.
inline constexpr int Site_Listing_Area = 3;
inline constexpr int Site_Listing_Place = 900;
inline constexpr std::string_view Site_Listing_Abort_Context = "Aborting Print.";

/// The listing of the site: two bold header lines and an empty one, then the
/// root and everything below it down to the options' Depth. When the listing
/// needs a page the site does not hold, the notice "Continuing after
/// Exception" is added to notices and the lines made so far are returned.
std::vector<TPrint_Line> Site_Listing(const TSite_Exploration& site, const TOptions& options,
                                      std::vector<TNotice>& notices);

/// The whole listing as Site_Listing makes it, or nullopt, with nothing
/// reported, when it needs a page the site does not hold: the options reach
/// further than the last exploration did.
std::optional<std::vector<TPrint_Line>> Whole_Site_Listing(const TSite_Exploration& site,
                                                           const TOptions& options);

/// The text of a line, its runs joined.
std::string Print_Line_Text(const TPrint_Line& line);

}  // namespace brindle
