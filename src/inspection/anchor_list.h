// The anchor names of a page (the values of its NAME attributes), in document
// order with duplicates kept, and searched without regard to letter case.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace brindle {

class TAnchor_List {
public:
    /// Appends a name.
    void Add(std::string name);
    /// True when some name equals `name` without regard to (ASCII) letter case.
    /// Constant time on average.
    bool Contains_Ignoring_Case(std::string_view name) const;

    std::size_t Count() const { return Names.size(); }
    const std::string& Item(std::size_t index) const { return Names.at(index); }
    auto begin() const { return Names.begin(); }
    auto end() const { return Names.end(); }
    void Clear();

private:
    std::vector<std::string> Names;
    std::unordered_set<std::string> Upper_Names;
};

}  // namespace brindle
