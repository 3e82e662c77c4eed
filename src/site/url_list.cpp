/*
 * Keeps links in the order added, duplicates included, beside an open-addressed hash table from
 * each distinct HRef to its first link's index. Add fills that table and IndexOf reads it, both
 * probing through Slot_Of.
 */
#include "site/url_list.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace brindle {

TExpanded_URL& TURL_List::Add(TExpanded_URL link) {
    // Half the slots stay free so that probing ends: with 4 distinct texts in 8 slots, the next
    // Add sees 10 > 8 and doubles to 16.
    if ((Distinct + 1) * 2 > First_Index.size()) Rebuild_Index(std::max<std::size_t>(8, First_Index.size() * 2));
    // Each link is allocated separately, so references handed out survive growth of Links.
    Links.push_back(std::make_unique<TExpanded_URL>(std::move(link)));
    TExpanded_URL& added = *Links.back();
    // An earlier link with the same text keeps its place as the first.
    const std::size_t slot = Slot_Of(added.HRef);
    if (First_Index[slot] < 0) {
        First_Index[slot] = static_cast<std::int32_t>(Links.size() - 1);
        ++Distinct;
    }
    return added;
}

// Needs a power-of-two table, for the mask, with a free slot to stop at.
std::size_t TURL_List::Slot_Of(std::string_view text) const {
    const std::size_t mask = First_Index.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>{}(text) & mask;; slot = (slot + 1) & mask) {
        const std::int32_t index = First_Index[slot];
        if (index < 0 || Links[static_cast<std::size_t>(index)]->HRef == text) return slot;
    }
}

void TURL_List::Rebuild_Index(std::size_t slots) {
    First_Index.assign(slots, -1);
    Distinct = 0;
    // In order, so that each text keeps its first index.
    for (std::size_t i = 0; i < Links.size(); ++i) {
        const std::size_t slot = Slot_Of(Links[i]->HRef);
        if (First_Index[slot] >= 0) continue;
        First_Index[slot] = static_cast<std::int32_t>(i);
        ++Distinct;
    }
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
    if (First_Index.empty()) return -1;
    // An absent text ends on a free slot, whose -1 is the answer.
    return First_Index[Slot_Of(text)];
}

void TURL_List::Clear() {
    // With no slots left, the next Add starts again at 8.
    First_Index.clear();
    Distinct = 0;
    Links.clear();
}

}  // namespace brindle
