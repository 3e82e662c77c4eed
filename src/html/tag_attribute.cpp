#include "html/tag_attribute.h"

#include <utility>

namespace brindle {

TTag_Attribute_Value::TTag_Attribute_Value(std::string name, std::string value)
    : Name_Text(std::move(name)), Value_Text(std::move(value)), Id(Attribute_Id_Of(Name_Text)), Owns_Text(true) {
    View_Own_Text();
}

TTag_Attribute_Value TTag_Attribute_Value::Viewing(std::string_view name, std::string_view value) {
    TTag_Attribute_Value attribute;
    attribute.Name_View = name;
    attribute.Value_View = value;
    attribute.Id = Attribute_Id_Of(name);
    return attribute;
}

TTag_Attribute_Value::TTag_Attribute_Value(const TTag_Attribute_Value& other)
    : Name_Text(other.Name_Text),
      Value_Text(other.Value_Text),
      Name_View(other.Name_View),
      Value_View(other.Value_View),
      Id(other.Id),
      Owns_Text(other.Owns_Text) {
    View_Own_Text();
}

TTag_Attribute_Value::TTag_Attribute_Value(TTag_Attribute_Value&& other) noexcept
    : Name_Text(std::move(other.Name_Text)),
      Value_Text(std::move(other.Value_Text)),
      Name_View(other.Name_View),
      Value_View(other.Value_View),
      Id(other.Id),
      Owns_Text(other.Owns_Text) {
    // A short text moves inside the string itself, so a view of it must follow.
    View_Own_Text();
    other.View_Own_Text();
}

TTag_Attribute_Value& TTag_Attribute_Value::operator=(const TTag_Attribute_Value& other) {
    if (this != &other) *this = TTag_Attribute_Value(other);
    return *this;
}

TTag_Attribute_Value& TTag_Attribute_Value::operator=(TTag_Attribute_Value&& other) noexcept {
    if (this == &other) return *this;
    Name_Text = std::move(other.Name_Text);
    Value_Text = std::move(other.Value_Text);
    Name_View = other.Name_View;
    Value_View = other.Value_View;
    Id = other.Id;
    Owns_Text = other.Owns_Text;
    View_Own_Text();
    other.View_Own_Text();
    return *this;
}

void TTag_Attribute_Value::View_Own_Text() {
    if (!Owns_Text) return;
    Name_View = Name_Text;
    Value_View = Value_Text;
}

TTag_Attribute_Value& TTag_Attribute_List::Add(TTag_Attribute_Value attribute) {
    // Most tags have a few attributes: room for them at once saves growing twice.
    if (Items.empty()) Items.reserve(4);
    return Items.emplace_back(std::move(attribute));
}

TTag_Attribute_Value& TTag_Attribute_List::Add_Viewing(std::string_view name, std::string_view value) {
    if (Items.empty()) Items.reserve(4);
    return Items.emplace_back(TTag_Attribute_Value::Viewing(name, value));
}

const TTag_Attribute_Value* TTag_Attribute_List::Locate(TAttribute_Id id) const {
    for (const TTag_Attribute_Value& attribute : Items)
        if (attribute.Attribute_Id() == id) return &attribute;
    return nullptr;
}

}  // namespace brindle
