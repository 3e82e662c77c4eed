// The anchor names of a page (the values of its NAME attributes), in document
// order with duplicates kept, and searched without regard to letter case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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
    /// The slot of the first name equal to `name` without regard to case, or
    /// the empty slot where it would be.
    std::size_t Slot_Of(std::string_view name) const;
    void Rebuild_Index(std::size_t slots);

    std::vector<std::string> Names;
    /// An open-addressing table of the index of one name of each spelling
    /// without regard to case (-1 for an empty slot), a power of two in size
    /// and at most half full. A page keeps its anchors for as long as the site
    /// is shown, so the index takes four bytes a slot and no copy of a name.
    std::vector<std::int32_t> Index;
    std::size_t Distinct = 0;
};

}  // namespace brindle
