/*
 * Turns standards into display names, by enum value or through an element's table row.
 */
#include "html/element_table.h"

namespace brindle {

namespace {
// Order must match TStandard; a missing last entry would still compile, as an empty name.
constexpr std::array<std::string_view, Standard_Count> Standard_Names = {
    "HTML 0",
    "HTML 1",
    "HTML 2",
    "HTML 3",
    "HTML 3.2",
    "Netscape 1.1 Extension",
    "Netscape 2 Extension",
    "MS Internet Explorer 2 Extension",
    "MS Internet Explorer 3 Extension",
};
}  // namespace

std::string_view Standard_Name(TStandard standard) {
    const auto index = static_cast<std::size_t>(standard);
    return index < Standard_Names.size() ? Standard_Names[index] : std::string_view{};
}

std::string_view Standard_Name_Of(TTag_Id id) {
    const TStandard_Set standards = Element_Row(id).Standards;
    // CENTER has bits 4 and 5 set, so the scan stops at 4 and gives "HTML 3.2".
    for (std::size_t s = 0; s < Standard_Count; ++s)
        if (standards & (1u << s)) return Standard_Names[s];
    return {};
}

}  // namespace brindle
