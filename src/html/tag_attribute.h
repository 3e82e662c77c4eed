// Attributes as written in a tag: the name and value the page gives, with the
// attribute id looked up once when the record is made. The attribute scan of a
// start tag fills one list per element object; the checks read it back in the
// order written. What the ids mean is in attribute_table.h.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "html/attribute_table.h"

namespace brindle {

/// One attribute of a tag, as written in the page. It refers to the name and
/// value where they stand in the page's lines (Viewing), which then must stay
/// unchanged while it lives: the page checks a tag's attributes before its lines
/// change. An attribute made from strings (one that spans lines, say) keeps
/// its own copy, on the heap, so that moving it moves no text.
class TTag_Attribute_Value {
public:
    /// Takes the name and value as written (the value empty when the attribute
    /// has none) and looks the id up with Attribute_Id_Of.
    TTag_Attribute_Value(std::string name, std::string value);

    /// The attribute with the name and value as written, referring to them
    /// rather than copying them.
    static TTag_Attribute_Value Viewing(std::string_view name, std::string_view value) {
        return TTag_Attribute_Value(TViewing_Tag{}, name, value);
    }

    TTag_Attribute_Value(const TTag_Attribute_Value& other);
    // Moves and destruction are inline: a page's attributes are made as
    // temporaries and moved into their lists by the thousand.
    TTag_Attribute_Value(TTag_Attribute_Value&& other) noexcept
        : Name_View(other.Name_View),
          Value_View(other.Value_View),
          Own_Text(std::move(other.Own_Text)),
          Id(other.Id) {
        // The text stays where it is on the heap; the attribute moved from
        // must not go on referring to it.
        if (Own_Text) other.Name_View = other.Value_View = std::string_view();
    }
    TTag_Attribute_Value& operator=(const TTag_Attribute_Value& other);
    TTag_Attribute_Value& operator=(TTag_Attribute_Value&& other) noexcept;
    ~TTag_Attribute_Value() = default;

    /// The name as written, in its own letter case.
    std::string_view Name() const { return Name_View; }
    /// The id of the name; 0 when the attribute table has no such name.
    TAttribute_Id Attribute_Id() const { return Id; }
    /// The value as written, without enclosing quotes; empty when there is none.
    std::string_view Value() const { return Value_View; }

private:
    struct TOwn_Text {
        std::string Name;
        std::string Value;
    };

    struct TViewing_Tag {};
    /// The viewing attribute.
    TTag_Attribute_Value(TViewing_Tag, std::string_view name, std::string_view value)
        : Name_View(name), Value_View(value), Id(Attribute_Id_Of(name)) {}

    std::string_view Name_View;
    std::string_view Value_View;
    /// The own copy the views refer to; null when viewing the page.
    std::unique_ptr<TOwn_Text> Own_Text;
    TAttribute_Id Id = 0;
};

/// The attributes of one element object, in the order written.
class TTag_Attribute_List {
public:
    TTag_Attribute_List() = default;

    /// Appends an attribute and gives the stored one.
    TTag_Attribute_Value& Add(TTag_Attribute_Value attribute);
    /// Appends an attribute that refers to the name and value where they
    /// stand (TTag_Attribute_Value::Viewing) and gives the stored one.
    TTag_Attribute_Value& Add_Viewing(std::string_view name, std::string_view value) {
        if (Items.empty()) Items.reserve(4);  // as in Add
        return Items.emplace_back(TTag_Attribute_Value::Viewing(name, value));
    }

    /// The attribute at index; throws std::out_of_range past the end.
    const TTag_Attribute_Value& Item(std::size_t index) const { return Items.at(index); }
    std::size_t Count() const { return Items.size(); }
    bool Is_Empty() const { return Items.empty(); }
    /// Drops every attribute, keeping the room for the next tag's.
    void Clear() noexcept { Items.clear(); }

    /// The first attribute with the id, or nullptr when none has it.
    const TTag_Attribute_Value* Locate(TAttribute_Id id) const;

    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }

private:
    std::vector<TTag_Attribute_Value> Items;
};

}  // namespace brindle
