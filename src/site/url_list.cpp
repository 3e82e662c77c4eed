#include "site/url_list.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace brindle {

TExpanded_URL& TURL_List::Add(TExpanded_URL link) {
    Links.push_back(std::make_unique<TExpanded_URL>(std::move(link)));
    TExpanded_URL& added = *Links.back();
    // An earlier link with the same text keeps its place as the first.
    First_Index.try_emplace(added.HRef, static_cast<int>(Links.size() - 1));
    return added;
}

TExpanded_URL& TURL_List::Item(std::size_t index) {
    if (index >= Links.size())
        throw std::out_of_range("link index " + std::to_string(index) + " out of range");
    return *Links[index];
}

const TExpanded_URL& TURL_List::Item(std::size_t index) const {
    return const_cast<TURL_List&>(*this).Item(index);
}

int TURL_List::IndexOf(std::string_view text) const {
    const auto found = First_Index.find(text);
    return found == First_Index.end() ? -1 : found->second;
}

void TURL_List::Clear() {
    First_Index.clear();
    Links.clear();
}

}  // namespace brindle
