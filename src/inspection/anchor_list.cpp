#include "inspection/anchor_list.h"

#include <algorithm>

#include "core/file_path.h"

namespace brindle {

namespace {
/// FNV-1a over the name with ASCII letters in upper case, so that names equal
/// without regard to case hash alike.
std::size_t Hash_Ignoring_Case(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (char c : name) {
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        hash = (hash ^ static_cast<unsigned char>(upper)) * 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash);
}
}  // namespace

void TAnchor_List::Add(std::string name) {
    if ((Distinct + 1) * 2 > Index.size()) Rebuild_Index(std::max<std::size_t>(8, Index.size() * 2));
    Names.push_back(std::move(name));
    const std::size_t slot = Slot_Of(Names.back());
    if (Index[slot] >= 0) return;
    Index[slot] = static_cast<std::int32_t>(Names.size() - 1);
    ++Distinct;
}

std::size_t TAnchor_List::Slot_Of(std::string_view name) const {
    const std::size_t mask = Index.size() - 1;
    for (std::size_t slot = Hash_Ignoring_Case(name) & mask;; slot = (slot + 1) & mask) {
        const std::int32_t index = Index[slot];
        if (index < 0 || Equal_Ignoring_Case(Names[static_cast<std::size_t>(index)], name)) return slot;
    }
}

void TAnchor_List::Rebuild_Index(std::size_t slots) {
    Index.assign(slots, -1);
    Distinct = 0;
    for (std::size_t i = 0; i < Names.size(); ++i) {
        const std::size_t slot = Slot_Of(Names[i]);
        if (Index[slot] >= 0) continue;
        Index[slot] = static_cast<std::int32_t>(i);
        ++Distinct;
    }
}

bool TAnchor_List::Contains_Ignoring_Case(std::string_view name) const {
    return !Index.empty() && Index[Slot_Of(name)] >= 0;
}

void TAnchor_List::Clear() {
    Names.clear();
    Index.clear();
    Distinct = 0;
}

}  // namespace brindle
