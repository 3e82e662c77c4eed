/*
 * Stores links in page order and files each position under its HRef, so a lookup by text needs no
 * scan.
 */
#include "links/url_list.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace brindle {

TExpanded_URL& TURL_List::Add(TExpanded_URL link) {
    Links.emplace_back(std::move(link));
    return Index_Last();
}

TExpanded_URL& TURL_List::Add(std::string_view base_path, std::string_view link_text, std::string_view site_root) {
    Links.emplace_back(base_path, link_text, site_root);
    return Index_Last();
}

// The link must already be stored, because its HRef is read back by position: after the third
// append, position 2 is filed.
TExpanded_URL& TURL_List::Index_Last() {
    // An earlier link with the same text keeps its place as the first.
    First_Index.Add(Links.size() - 1, HRef_Of());
    return Links.back();
}

TExpanded_URL& TURL_List::Item(std::size_t index) {
    // A -1 from IndexOf converts to the largest std::size_t and throws too.
    if (index >= Links.size())
        throw std::out_of_range("link index " + std::to_string(index) + " out of range");
    return Links[index];
}

const TExpanded_URL& TURL_List::Item(std::size_t index) const {
    return const_cast<TURL_List&>(*this).Item(index);
}

int TURL_List::IndexOf(std::string_view text) const { return First_Index.Find(text, HRef_Of()); }

void TURL_List::Clear() {
    // The index holds positions into Links, so both must be emptied together.
    First_Index.Clear();
    Links.clear();
}

}  // namespace brindle
