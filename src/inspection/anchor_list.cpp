#include "inspection/anchor_list.h"

#include <algorithm>

namespace brindle {

namespace {
std::string Upper_Case(std::string_view text) {
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(),
                           [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return upper;
}
}  // namespace

void TAnchor_List::Add(std::string name) {
    Upper_Names.insert(Upper_Case(name));
    Names.push_back(std::move(name));
}

bool TAnchor_List::Contains_Ignoring_Case(std::string_view name) const {
    return Upper_Names.contains(Upper_Case(name));
}

void TAnchor_List::Clear() {
    Names.clear();
    Upper_Names.clear();
}

}  // namespace brindle
