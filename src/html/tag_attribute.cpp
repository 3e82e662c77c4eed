/*
 * Keeps an attribute's views on live text through copies and moves: own text is duplicated or
 * handed over, viewed page text stays shared.
 */
#include "html/tag_attribute.h"

#include <utility>

namespace brindle {

TTag_Attribute_Value::TTag_Attribute_Value(std::string name, std::string value)
    : Own_Text(std::make_unique<TOwn_Text>(TOwn_Text{std::move(name), std::move(value)})) {
    Name_View = Own_Text->Name;
    Value_View = Own_Text->Value;
    Id = Attribute_Id_Of(Name_View);
}

TTag_Attribute_Value::TTag_Attribute_Value(const TTag_Attribute_Value& other)
    : Name_View(other.Name_View), Value_View(other.Value_View), Id(other.Id) {
    // The views copied above point into the other's heap text, so they are set again to the new
    // copy.
    if (other.Own_Text) {
        Own_Text = std::make_unique<TOwn_Text>(*other.Own_Text);
        Name_View = Own_Text->Name;
        Value_View = Own_Text->Value;
    }
}

TTag_Attribute_Value& TTag_Attribute_Value::operator=(const TTag_Attribute_Value& other) {
    // The temporary is complete before anything here changes, so a failed allocation leaves this
    // attribute as it was.
    if (this != &other) *this = TTag_Attribute_Value(other);
    return *this;
}

TTag_Attribute_Value& TTag_Attribute_Value::operator=(TTag_Attribute_Value&& other) noexcept {
    if (this == &other) return *this;
    Name_View = other.Name_View;
    Value_View = other.Value_View;
    Own_Text = std::move(other.Own_Text);
    Id = other.Id;
    if (Own_Text) other.Name_View = other.Value_View = std::string_view();
    return *this;
}

TTag_Attribute_Value& TTag_Attribute_List::Add(TTag_Attribute_Value attribute) {
    // Most tags have a few attributes: room for them at once saves growing twice.
    if (Items.empty()) Items.reserve(4);
    // The reference returned lasts at most until a later addition outgrows the room.
    return Items.emplace_back(std::move(attribute));
}

const TTag_Attribute_Value* TTag_Attribute_List::Locate(TAttribute_Id id) const {
    // Id 0 finds the first attribute whose name the table lacks.
    for (const TTag_Attribute_Value& attribute : Items)
        if (attribute.Attribute_Id() == id) return &attribute;
    return nullptr;
}

}  // namespace brindle
