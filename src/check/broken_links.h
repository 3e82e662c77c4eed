// The broken links of an explored site, gathered from every page the walk
// read: each missing target once (a page, an image, another file or a name
// in a page), with every place that links to it. Taken from what the pages'
// checks met, not from their messages or the tree, so the per-page message
// limit, the options that hide nodes and the depth at which the tree shows a
// node change nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_position.h"
#include "inspection/html_error_log.h"
#include "walk/node_icon.h"

namespace brindle {

class THtml_Page;
class TSite_Exploration;

/// One link to a missing target.
struct TBroken_Link_Place {
    std::string Page;       ///< the path of the page that holds the link
    std::string Reference;  ///< the link as written
    TText_Location Start;
    TText_Location Finish;
    TMissing_Kind Kind;
};

/// A missing target and the links to it.
struct TBroken_Target {
    std::string Target;  ///< the path the links name, with "#" and the name for an anchor
    TNode_Icon Icon;     ///< missing-page, missing-image, missing-file or missing-anchor
    std::vector<TBroken_Link_Place> Places;
};

/// Whether a link (its target's path and its text as written) is left out of
/// every report.
using TIgnored_Link = std::function<bool(std::string_view path, std::string_view reference)>;

/// The broken links of one page, in page order, without the ignored ones.
/// Links from "/" are resolved from `site_root` (the file system's root when
/// empty).
std::vector<TBroken_Link_Place> Page_Broken_Links(const THtml_Page& page, std::string_view site_root,
                                                  const TIgnored_Link& ignored);

/// The broken links of every page of the site, each missing target once,
/// sorted by target; the places of each sorted by page, line and column.
std::vector<TBroken_Target> Broken_Targets(const TSite_Exploration& site, std::string_view site_root,
                                           const TIgnored_Link& ignored);

/// The message text that a broken link gets ("URL Not Found: URL ..." or
/// "Anchor name not found in page at URL ...").
std::string Broken_Link_Text(const TBroken_Link_Place& place);

/// "N broken links to M missing targets." (singular where it is one).
std::string Broken_Links_Count_Line(const std::vector<TBroken_Target>& targets);

}  // namespace brindle
