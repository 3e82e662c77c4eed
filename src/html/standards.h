// Which elements each HTML standard level or browser extension defines, and
// which elements each version of the two browsers understands. These sets, not
// the standards column of the element table, decide what a choice of standards
// permits and what a browser version ignores.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "html/element_table.h"

namespace brindle {

enum class TBrowser : std::uint8_t { Netscape_Navigator, MS_Internet_Explorer };
inline constexpr std::size_t Browser_Count = 2;

/// Browser versions: 0 "1.0", 1 "1.1", 2 "1.22", 3 "2.0", 4 "3.0".
/// MS Internet Explorer uses 1.0, 2.0 and 3.0 only.
using TBrowser_Version = std::uint8_t;
inline constexpr std::size_t Browser_Version_Count = 5;

namespace detail {
constexpr TElement_Set Elements_Named(std::initializer_list<std::string_view> names) {
    TElement_Set set;
    for (std::string_view name : names) set.Include(Tag_Id_Of(name));
    return set;
}

// clang-format off
inline constexpr std::array<TElement_Set, Standard_Count> Standard_Element_Table = {{
    /* HTML 0 */ Elements_Named({"!--", "A", "ADDRESS", "BASE", "BLOCKQUOTE", "BODY", "BR", "DD", "DIR",
                    "DL", "!DOCTYPE", "DT", "H1", "H2", "H3", "H4", "H5", "H6", "HEAD", "HR", "HTML",
                    "IMG", "ISINDEX", "LI", "LINK", "MENU", "META", "NEXTID", "OL", "P", "PRE",
                    "TITLE", "UL"}),
    /* HTML 1 */ Elements_Named({"B", "CITE", "CODE", "EM", "I", "KBD", "SAMP", "STRONG", "TT", "VAR"}),
    /* HTML 2 */ Elements_Named({"FORM", "INPUT", "OPTION", "P", "SELECT", "TEXTAREA"}),
    /* HTML 3 */ Elements_Named({"ABBREV", "ACRONYM", "ARG", "BYLINE", "DFN", "LIT", "PERSON", "Q",
                    "RANGE", "SPOT", "STYLE", "TAB"}),
    /* HTML 3.2 */ Elements_Named({"APPLET", "AREA", "BIG", "CAPTION", "CENTER", "DIV", "FONT",
                    "FRAME", "FRAMESET", "MAP", "NOFRAMES", "PARAM", "SMALL", "STRIKE", "SUB", "SUP",
                    "TABLE", "TD", "TH", "TR", "U"}),
    /* Netscape 1.1 */ Elements_Named({"BASEFONT", "BLINK", "CENTER", "FONT", "NOBR", "STRIKE",
                    "TABLE", "TD", "TH", "TR", "WBR"}),
    /* Netscape 2 */ Elements_Named({"APPLET", "AREA", "BIG", "DIV", "EMBED", "FRAME", "FRAMESET",
                    "MAP", "NOEMBED", "NOFRAMES", "SMALL", "SUB"}),
    /* MSIE 2 */ Elements_Named({"BGSOUND", "FONT", "MARQUEE", "TABLE", "TD", "TH", "TR"}),
    /* MSIE 3 */ Elements_Named({"ALIAS", "OBJECT", "PARAM"}),
}};
// clang-format on

// Every name above must be an element: a misspelt name would give id 0.
static_assert([] {
    for (const TElement_Set& set : Standard_Element_Table)
        if (set.Contains(Tag_Unknown)) return false;
    return true;
}());

constexpr TElement_Set Standard_Set(TStandard standard) {
    return Standard_Element_Table[static_cast<std::size_t>(standard)];
}

constexpr std::array<std::array<TElement_Set, Browser_Version_Count>, Browser_Count> Make_Browser_Elements() {
    using S = TStandard;
    const TElement_Set base = Standard_Set(S::Html_0) | Standard_Set(S::Html_1) | Standard_Set(S::Html_2);
    const TElement_Set base_3 = base | Standard_Set(S::Html_3) | Standard_Set(S::Netscape_1_1);
    return {{
        {base, base | Standard_Set(S::Netscape_1_1), base_3, base_3 | Standard_Set(S::Netscape_2),
         base_3 | Standard_Set(S::Netscape_2) | Standard_Set(S::Html_3_2)},
        {base, TElement_Set{}, TElement_Set{}, base_3 | Standard_Set(S::MSIE_2) | Standard_Set(S::Html_3_2),
         base_3 | Standard_Set(S::MSIE_2) | Standard_Set(S::MSIE_3) | Standard_Set(S::Html_3_2)},
    }};
}
inline constexpr auto Browser_Element_Table = Make_Browser_Elements();
}  // namespace detail

/// The elements a standard level or extension defines (a copy).
constexpr TElement_Set Standard_Elements(TStandard standard) { return detail::Standard_Set(standard); }

/// True when the element is in the set of the browser's version; false for
/// ids of 120 or more and for versions past the scale.
constexpr bool Browser_Supports(unsigned id, TBrowser browser, TBrowser_Version version) {
    if (version >= Browser_Version_Count) return false;
    return detail::Browser_Element_Table[static_cast<std::size_t>(browser)][version].Contains(id);
}

/// "Netscape Navigator" or "MS Internet Explorer".
std::string_view Browser_Name(TBrowser browser);

/// "1.0", "1.1", "1.22", "2.0" or "3.0"; empty past the scale.
std::string_view Version_Name(TBrowser_Version version);

}  // namespace brindle
