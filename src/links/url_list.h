// The links of one page, in the order in which they occur in the page. The
// list owns its links; duplicates are kept (whoever shows the links skips the
// repeats). A link keeps its address for as long as it is in the list, so
// others may refer to it. The links are kept side by side in chunks rather
// than one allocation each, and never move while the list grows.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "core/chunked_list.h"
#include "core/first_index.h"
#include "links/expanded_url.h"

namespace brindle {

/// The links of one page, owned, in page order, duplicates kept. The list
/// indexes the links by `HRef`, so the `HRef` of a link must not change while
/// the link is in the list.
class TURL_List {
public:
    TURL_List() = default;
    TURL_List(const TURL_List&) = delete;
    TURL_List& operator=(const TURL_List&) = delete;
    TURL_List(TURL_List&&) noexcept = default;
    TURL_List& operator=(TURL_List&&) noexcept = default;

    /// Appends `link` and returns the list's own copy of it.
    TExpanded_URL& Add(TExpanded_URL link);
    /// Appends the link that `link_text` makes on the page at `base_path`
    /// (links from "/" resolved from `site_root`, see TExpanded_URL), made in
    /// place, and returns it.
    TExpanded_URL& Add(std::string_view base_path, std::string_view link_text, std::string_view site_root = {});

    /// The number of links.
    std::size_t Count() const { return Links.size(); }

    /// The i-th link, from 0; throws std::out_of_range past the end.
    TExpanded_URL& Item(std::size_t index);
    const TExpanded_URL& Item(std::size_t index) const;

    /// The index of the first link whose `HRef` equals `text` exactly (letter
    /// case counts), or -1. Constant time on average.
    int IndexOf(std::string_view text) const;

    /// Releases every link.
    void Clear();

private:
    /// Files the link just appended in the index and returns it.
    TExpanded_URL& Index_Last();

    /// The `HRef` of the i-th link.
    auto HRef_Of() const {
        return [this](std::size_t i) { return Links[i].HRef(); };
    }

    TChunked_List<TExpanded_URL> Links;
    /// The first link of each distinct `HRef`; letter case counts.
    TFirst_Index<std::hash<std::string_view>, std::equal_to<std::string_view>> First_Index;
};

}  // namespace brindle
