// The anchor names of a page (the values of its NAME attributes), in document
// order with duplicates kept, and searched without regard to letter case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/first_index.h"
#include "core/text_position.h"

namespace brindle {

/// A link to a name in another page, kept so that the name can be looked up
/// once that page has been read.
struct TAnchor_Reference {
    std::string Path;      ///< the page linked to
    std::string Anchor;    ///< the name, without "#"
    std::string HRef;      ///< the link text, for the message
    TText_Location Start;  ///< the tag that holds the link
    TText_Location Finish;
};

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
    /// FNV-1a over the name with ASCII letters in upper case, so that names
    /// equal without regard to case hash alike.
    struct THash_Ignoring_Case {
        std::size_t operator()(std::string_view name) const;
    };
    struct TEqual_Ignoring_Case {
        bool operator()(std::string_view a, std::string_view b) const;
    };
    auto Name_Of() const {
        return [this](std::size_t i) { return std::string_view(Names[i]); };
    }

    std::vector<std::string> Names;
    /// The first name of each spelling without regard to case.
    TFirst_Index<THash_Ignoring_Case, TEqual_Ignoring_Case> Index;
};

}  // namespace brindle
