/*
 * Gives the display names of browsers and their versions as views of string literals, so callers
 * may keep them without owning text.
 */
#include "html/standards.h"

namespace brindle {

std::string_view Browser_Name(TBrowser browser) {
    return browser == TBrowser::Netscape_Navigator ? "Netscape Navigator" : "MS Internet Explorer";
}

std::string_view Version_Name(TBrowser_Version version) {
    constexpr std::array<std::string_view, Browser_Version_Count> names = {"1.0", "1.1", "1.22", "2.0", "3.0"};
    return version < names.size() ? names[version] : std::string_view{};
}

}  // namespace brindle
