/*
 * Stores the names in a vector and hands a hash index their positions, with a callback that reads
 * the names back, so both must be filled and cleared together.
 */
#include "inspection/anchor_list.h"

#include "core/file_path.h"

namespace brindle {

std::size_t TAnchor_List::THash_Ignoring_Case::operator()(std::string_view name) const {
    std::uint64_t hash = 14695981039346656037ULL;
    for (char c : name) {
        // Only a to z are folded, so "Top" and "TOP" hash alike.
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        hash = (hash ^ static_cast<unsigned char>(upper)) * 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash);
}

bool TAnchor_List::TEqual_Ignoring_Case::operator()(std::string_view a, std::string_view b) const {
    return Equal_Ignoring_Case(a, b);
}

void TAnchor_List::Add(std::string name) {
    Names.push_back(std::move(name));
    // The push comes first because Name_Of reads Names at this position.
    Index.Add(Names.size() - 1, Name_Of());
}

bool TAnchor_List::Contains_Ignoring_Case(std::string_view name) const { return Index.Find(name, Name_Of()) >= 0; }

void TAnchor_List::Clear() {
    Names.clear();
    Index.Clear();
}

}  // namespace brindle
