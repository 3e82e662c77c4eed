// The icons of the site tree: which picture a node shows for the kind and
// state of its link. Only the list of icons lives here, so that the window
// that draws them needs nothing else of the site model; which link gets which
// icon is decided by the exploration (site_exploration.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace brindle {

/// The icons of the site tree, in the order of the tree's image list.
enum class TNode_Icon : std::uint8_t {
    Repeated_Page,   ///< an upward arrow: a page already shown elsewhere in the tree
    Missing_Page,    ///< a right arrow, crossed out
    Page,            ///< a right arrow: an HTML page that was found
    Remote,          ///< a globe: a remote target, not checked
    Image,           ///< a landscape picture: an image that was found
    Missing_Image,   ///< a landscape picture, crossed out
    Anchor,          ///< a road: an anchor reference
    Missing_Anchor,  ///< a road, crossed out: a name the page does not define
    Mail,            ///< an envelope: an e-mail address
    File,            ///< a sheet of text: another file that was found
    Missing_File,    ///< a sheet of text, crossed out
};
inline constexpr std::size_t Node_Icon_Count = 11;

}  // namespace brindle
