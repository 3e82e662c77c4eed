// Attributes as written in a tag: the name and value the page gives, with the
// attribute id looked up once when the record is made. The attribute scan of a
// start tag fills one list per element object; the checks read it back in the
// order written. What the ids mean is in attribute_table.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "html/attribute_table.h"

namespace brindle {

/// One attribute of a tag, as written in the page.
class TTag_Attribute_Value {
public:
    /// Takes the name and value as written (the value empty when the attribute
    /// has none) and looks the id up with Attribute_Id_Of.
    TTag_Attribute_Value(std::string name, std::string value);

    /// The name as written, in its own letter case.
    const std::string& Name() const { return Name_Text; }
    /// The id of the name; 0 when the attribute table has no such name.
    TAttribute_Id Attribute_Id() const { return Id; }
    /// The value as written, without enclosing quotes; empty when there is none.
    const std::string& Value() const { return Value_Text; }

private:
    std::string Name_Text;
    TAttribute_Id Id;
    std::string Value_Text;
};

/// The attributes of one element object, in the order written.
class TTag_Attribute_List {
public:
    /// Appends an attribute and gives the stored one.
    TTag_Attribute_Value& Add(TTag_Attribute_Value attribute);
    /// Appends the attribute with the name and value as written, made in
    /// place, and gives the stored one.
    TTag_Attribute_Value& Add(std::string_view name, std::string_view value);

    /// The attribute at index; throws std::out_of_range past the end.
    const TTag_Attribute_Value& Item(std::size_t index) const { return Items.at(index); }
    std::size_t Count() const { return Items.size(); }
    bool Is_Empty() const { return Items.empty(); }

    /// The first attribute with the id, or nullptr when none has it.
    const TTag_Attribute_Value* Locate(TAttribute_Id id) const;

    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }

private:
    std::vector<TTag_Attribute_Value> Items;
};

}  // namespace brindle
