#include "html/tag_attribute.h"

#include <utility>

namespace brindle {

TTag_Attribute_Value::TTag_Attribute_Value(std::string name, std::string value)
    : Name_Text(std::move(name)), Id(Attribute_Id_Of(Name_Text)), Value_Text(std::move(value)) {}

TTag_Attribute_Value& TTag_Attribute_List::Add(TTag_Attribute_Value attribute) {
    // Most tags have a few attributes: room for them at once saves growing twice.
    if (Items.empty()) Items.reserve(4);
    return Items.emplace_back(std::move(attribute));
}

TTag_Attribute_Value& TTag_Attribute_List::Add(std::string_view name, std::string_view value) {
    if (Items.empty()) Items.reserve(4);
    return Items.emplace_back(std::string(name), std::string(value));
}

const TTag_Attribute_Value* TTag_Attribute_List::Locate(TAttribute_Id id) const {
    for (const TTag_Attribute_Value& attribute : Items)
        if (attribute.Attribute_Id() == id) return &attribute;
    return nullptr;
}

}  // namespace brindle
