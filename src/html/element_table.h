// The element table: every HTML element Brindle knows, with its end-tag rule
// and the standard levels or browser extensions that define it. Element ids
// index every other per-element table. The table is constant data, built at
// compile time; its invariants are checked by static_assert below.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "core/id_set.h"
#include "core/name_index.h"

namespace brindle {

/// Element id: 0 unknown tag, 1 text, 2 comment, 3..116 the elements in
/// alphabetical order of their names ("!DOCTYPE" sorted as DOCTYPE).
using TTag_Id = std::uint8_t;

/// A set of element ids (120 bits, bit n for id n).
using TElement_Set = TId_Set<120>;

inline constexpr TTag_Id Tag_Unknown = 0;
inline constexpr TTag_Id Tag_Text = 1;
inline constexpr TTag_Id Tag_Comment = 2;
inline constexpr TTag_Id First_Element_Id = 3;
inline constexpr TTag_Id Last_Element_Id = 116;
inline constexpr std::size_t Tag_Id_Count = 117;

/// HTML standard levels and browser extensions, in the order used everywhere.
enum class TStandard : std::uint8_t {
    Html_0,
    Html_1,
    Html_2,
    Html_3,
    Html_3_2,
    Netscape_1_1,
    Netscape_2,
    MSIE_2,
    MSIE_3,
};
inline constexpr std::size_t Standard_Count = 9;

/// A set of standards, bit n for TStandard value n (bits 9..15 never set).
using TStandard_Set = std::uint16_t;

constexpr TStandard_Set Standard_Bit(TStandard standard) {
    return static_cast<TStandard_Set>(1u << static_cast<unsigned>(standard));
}

/// How an element ends.
enum class TEnd_Tag_Rule : std::uint8_t {
    None,        ///< no end tag and no content
    Optional,    ///< the end tag may be left out; it is implied when missing
    Unreported,  ///< paired when present, never implied, never reported missing
    Required,    ///< the end tag must be present
};

struct TElement_Row {
    std::string_view Name;  ///< upper case, as matched
    TEnd_Tag_Rule End_Tag;
    TStandard_Set Standards;
};

namespace detail {
using End = TEnd_Tag_Rule;
inline constexpr TStandard_Set No_Standard = 0;
inline constexpr TStandard_Set Html_0 = Standard_Bit(TStandard::Html_0);
inline constexpr TStandard_Set Html_1 = Standard_Bit(TStandard::Html_1);
inline constexpr TStandard_Set Html_2 = Standard_Bit(TStandard::Html_2);
inline constexpr TStandard_Set Html_3 = Standard_Bit(TStandard::Html_3);
inline constexpr TStandard_Set Html_3_2 = Standard_Bit(TStandard::Html_3_2);
inline constexpr TStandard_Set Ext_NS_1_1 = Standard_Bit(TStandard::Netscape_1_1);
inline constexpr TStandard_Set Ext_NS_2 = Standard_Bit(TStandard::Netscape_2);
inline constexpr TStandard_Set Ext_MSIE_2 = Standard_Bit(TStandard::MSIE_2);
inline constexpr TStandard_Set Ext_MSIE_3 = Standard_Bit(TStandard::MSIE_3);

// clang-format off
inline constexpr std::array<TElement_Row, Tag_Id_Count> Element_Table = {{
    {"",           End::None,       Html_0},  // 0
    {"",           End::None,       Html_0},  // 1
    {"!--",        End::None,       Html_0},  // 2
    {"A",          End::Unreported, Html_0},  // 3
    {"ABBREV",     End::Required,   Html_3},  // 4
    {"ACRONYM",    End::Required,   Html_3},  // 5
    {"ADDRESS",    End::Required,   Html_0},  // 6
    {"ALIAS",      End::None,       Ext_MSIE_3},  // 7
    {"APPLET",     End::Required,   Html_3_2 | Ext_NS_2},  // 8
    {"AREA",       End::Unreported, Html_3_2 | Ext_NS_2},  // 9
    {"ARG",        End::Required,   Html_3},  // 10
    {"AU",         End::Required,   Html_0},  // 11
    {"B",          End::Required,   Html_1},  // 12
    {"BANNER",     End::Required,   Html_0},  // 13
    {"BASE",       End::None,       Html_0},  // 14
    {"BASEFONT",   End::None,       Ext_NS_1_1},  // 15
    {"BDO",        End::Required,   Html_0},  // 16
    {"BGSOUND",    End::None,       Ext_MSIE_2},  // 17
    {"BIG",        End::Required,   Html_3_2 | Ext_NS_2},  // 18
    {"BLINK",      End::Required,   Ext_NS_1_1},  // 19
    {"BLOCKQUOTE", End::Required,   Html_0},  // 20
    {"BODY",       End::Required,   Html_0},  // 21
    {"BQ",         End::Required,   Html_0},  // 22
    {"BR",         End::None,       Html_0},  // 23
    {"BYLINE",     End::Required,   Html_3},  // 24
    {"CAPTION",    End::Required,   Html_3_2},  // 25
    {"CENTER",     End::Required,   Html_3_2 | Ext_NS_1_1},  // 26
    {"CITE",       End::Required,   Html_1},  // 27
    {"CODE",       End::Required,   Html_1},  // 28
    {"COL",        End::None,       Html_0},  // 29
    {"COLGROUP",   End::Optional,   Html_0},  // 30
    {"CREDIT",     End::Required,   Html_0},  // 31
    {"DD",         End::Optional,   Html_0},  // 32
    {"DEL",        End::Required,   Html_0},  // 33
    {"DFN",        End::Required,   Html_3},  // 34
    {"DIR",        End::Required,   Html_0},  // 35
    {"DIV",        End::Required,   Html_3_2 | Ext_NS_2},  // 36
    {"DL",         End::Required,   Html_0},  // 37
    {"!DOCTYPE",   End::None,       Html_0},  // 38
    {"DT",         End::Optional,   Html_0},  // 39
    {"EM",         End::Required,   Html_1},  // 40
    {"EMBED",      End::Unreported, Ext_NS_2},  // 41
    {"FIG",        End::Required,   Html_0},  // 42
    {"FN",         End::Required,   Html_0},  // 43
    {"FONT",       End::Optional,   Html_3_2 | Ext_NS_1_1 | Ext_MSIE_2},  // 44
    {"FORM",       End::Required,   Html_2},  // 45
    {"FRAME",      End::None,       Html_3_2 | Ext_NS_2},  // 46
    {"FRAMESET",   End::Required,   Html_3_2 | Ext_NS_2},  // 47
    {"H1",         End::Required,   Html_0},  // 48
    {"H2",         End::Required,   Html_0},  // 49
    {"H3",         End::Required,   Html_0},  // 50
    {"H4",         End::Required,   Html_0},  // 51
    {"H5",         End::Required,   Html_0},  // 52
    {"H6",         End::Required,   Html_0},  // 53
    {"HEAD",       End::Required,   Html_0},  // 54
    {"HR",         End::None,       Html_0},  // 55
    {"HTML",       End::Required,   Html_0},  // 56
    {"I",          End::Required,   Html_1},  // 57
    {"IMG",        End::None,       Html_0},  // 58
    {"INPUT",      End::None,       Html_2},  // 59
    {"INS",        End::Required,   Html_0},  // 60
    {"ISINDEX",    End::None,       Html_0},  // 61
    {"KBD",        End::Required,   Html_1},  // 62
    {"LANG",       End::Required,   Html_0},  // 63
    {"LH",         End::Required,   Html_0},  // 64
    {"LI",         End::Optional,   Html_0},  // 65
    {"LINK",       End::None,       Html_0},  // 66
    {"LISTING",    End::None,       Html_0},  // 67
    {"LIT",        End::Required,   Html_3},  // 68
    {"MAP",        End::Required,   Html_3_2 | Ext_NS_2},  // 69
    {"MARQUEE",    End::Required,   Ext_MSIE_2},  // 70
    {"MENU",       End::Required,   Html_0},  // 71
    {"META",       End::None,       Html_0},  // 72
    {"NEXTID",     End::None,       Html_0},  // 73
    {"NOBR",       End::Required,   Ext_NS_1_1},  // 74
    {"NOEMBED",    End::Required,   Ext_NS_2},  // 75
    {"NOFRAMES",   End::Required,   Html_3_2 | Ext_NS_2},  // 76
    {"NOTE",       End::None,       Html_0},  // 77
    {"OBJECT",     End::None,       Ext_MSIE_3},  // 78
    {"OL",         End::Required,   Html_0},  // 79
    {"OPTION",     End::Optional,   Html_2},  // 80
    {"OVERLAY",    End::None,       Html_0},  // 81
    {"P",          End::Optional,   Html_2},  // 82
    {"PARAM",      End::None,       Html_3_2},  // 83
    {"PERSON",     End::Required,   Html_3},  // 84
    {"PLAINTEXT",  End::Required,   Html_0},  // 85
    {"PRE",        End::Required,   Html_0},  // 86
    {"Q",          End::Required,   Html_3},  // 87
    {"RANGE",      End::None,       Html_3},  // 88
    {"S",          End::Required,   Html_0},  // 89
    {"SAMP",       End::Required,   Html_1},  // 90
    {"SCRIPT",     End::Required,   Html_0},  // 91
    {"SELECT",     End::Required,   Html_2},  // 92
    {"SMALL",      End::Required,   Ext_NS_2},  // 93
    {"SPAN",       End::Required,   Html_0},  // 94
    {"SPOT",       End::None,       Html_3},  // 95
    {"STRIKE",     End::Required,   Ext_NS_1_1},  // 96
    {"STRONG",     End::Required,   Html_1},  // 97
    {"STYLE",      End::Required,   Html_3},  // 98
    {"SUB",        End::Required,   Ext_NS_2},  // 99
    {"SUP",        End::Required,   Html_3_2},  // 100
    {"TAB",        End::None,       Html_3},  // 101
    {"TABLE",      End::Required,   Html_3_2 | Ext_NS_1_1 | Ext_MSIE_2},  // 102
    {"TBODY",      End::Unreported, Html_0},  // 103
    {"TD",         End::Optional,   Html_3_2 | Ext_NS_1_1 | Ext_MSIE_2},  // 104
    {"TEXTAREA",   End::Required,   Html_2},  // 105
    {"TFOOT",      End::Optional,   Html_0},  // 106
    {"TH",         End::Optional,   Html_3_2 | Ext_NS_1_1 | Ext_MSIE_2},  // 107
    {"THEAD",      End::Optional,   Html_0},  // 108
    {"TITLE",      End::Required,   Html_0},  // 109
    {"TR",         End::Optional,   Html_3_2 | Ext_NS_1_1 | Ext_MSIE_2},  // 110
    {"TT",         End::Required,   Html_1},  // 111
    {"U",          End::Required,   Html_3_2},  // 112
    {"UL",         End::Required,   Html_0},  // 113
    {"VAR",        End::Required,   Html_1},  // 114
    {"WBR",        End::None,       Ext_NS_1_1},  // 115
    {"XMP",        End::Required,   No_Standard},  // 116
}};
// clang-format on

/// The key a name sorts by: "!DOCTYPE" sorts as DOCTYPE.
constexpr std::string_view Sort_Key(std::string_view name) {
    return name.starts_with('!') && !name.starts_with("!--") ? name.substr(1) : name;
}

constexpr bool Elements_Are_Sorted() {
    for (std::size_t id = First_Element_Id + 1; id < Tag_Id_Count; ++id)
        if (!(Sort_Key(Element_Table[id - 1].Name) < Sort_Key(Element_Table[id].Name)))
            return false;
    return true;
}
static_assert(Elements_Are_Sorted(), "element rows 3..116 must be in alphabetical order");

/// The longest element name; longer names cannot match.
inline constexpr std::size_t Longest_Name = 10;
static_assert(std::ranges::max(Element_Table, {}, [](const TElement_Row& row) {
                  return row.Name.size();
              }).Name.size() == Longest_Name);

/// The names of elements 3..116, for Tag_Id_Of.
constexpr std::array<TName_Entry, Tag_Id_Count - First_Element_Id> Element_Names() {
    std::array<TName_Entry, Tag_Id_Count - First_Element_Id> names{};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = {Element_Table[i + First_Element_Id].Name, static_cast<TTag_Id>(i + First_Element_Id)};
    return names;
}
using TElement_Name_Index = TName_Index<Tag_Id_Count - First_Element_Id, Longest_Name>;
static_assert(TElement_Name_Index::Is_Sound(Element_Names()), "element names must be upper case and distinct");
inline constexpr TElement_Name_Index Element_Name_Index(Element_Names());
}  // namespace detail

/// The element id of a tag name: 2 for a name beginning "!--", otherwise the
/// element whose name equals the name upper-cased, or 0 when none does (the
/// empty name included). No blanks are removed.
constexpr TTag_Id Tag_Id_Of(std::string_view name) {
    if (name.starts_with("!--")) return Tag_Comment;
    return detail::Element_Name_Index.Find(name, Tag_Unknown);
}

/// The row of an element id; ids past the table give the row of id 0.
constexpr const TElement_Row& Element_Row(TTag_Id id) {
    return detail::Element_Table[id < Tag_Id_Count ? id : 0];
}

/// The name of an element as matched (upper case); empty for ids 0 and 1.
constexpr std::string_view Tag_Name_Of(TTag_Id id) { return Element_Row(id).Name; }

constexpr TEnd_Tag_Rule End_Tag_Rule_Of(TTag_Id id) { return Element_Row(id).End_Tag; }

constexpr bool Has_Optional_End_Tag(TTag_Id id) {
    return End_Tag_Rule_Of(id) == TEnd_Tag_Rule::Optional;
}

/// The name of a standard as shown in messages ("HTML 3.2", ...).
std::string_view Standard_Name(TStandard standard);

/// The name of the lowest-numbered standard that defines the element; empty
/// when none does.
std::string_view Standard_Name_Of(TTag_Id id);

/// Named ids of the elements that code mentions by name. Each is looked up in
/// the table, so it cannot drift from it.
#define BRINDLE_TAG(Ident, Name)                              \
    inline constexpr TTag_Id Ident = Tag_Id_Of(Name);         \
    static_assert(Ident >= First_Element_Id, Name " must be an element of the table");
BRINDLE_TAG(Tag_B, "B")
BRINDLE_TAG(Tag_Doctype, "!DOCTYPE")
BRINDLE_TAG(Tag_Em, "EM")
BRINDLE_TAG(Tag_Embed, "EMBED")
BRINDLE_TAG(Tag_Frame, "FRAME")
BRINDLE_TAG(Tag_Frameset, "FRAMESET")
BRINDLE_TAG(Tag_I, "I")
BRINDLE_TAG(Tag_Img, "IMG")
BRINDLE_TAG(Tag_Listing, "LISTING")
BRINDLE_TAG(Tag_Meta, "META")
BRINDLE_TAG(Tag_Noframes, "NOFRAMES")
BRINDLE_TAG(Tag_P, "P")
BRINDLE_TAG(Tag_Plaintext, "PLAINTEXT")
BRINDLE_TAG(Tag_Script, "SCRIPT")
BRINDLE_TAG(Tag_Strike, "STRIKE")
BRINDLE_TAG(Tag_Strong, "STRONG")
BRINDLE_TAG(Tag_Title, "TITLE")
BRINDLE_TAG(Tag_Xmp, "XMP")
#undef BRINDLE_TAG

/// True for the elements reported as deprecated (use PRE instead).
constexpr bool Is_Deprecated(TTag_Id id) {
    return id == Tag_Listing || id == Tag_Plaintext || id == Tag_Strike || id == Tag_Xmp;
}

}  // namespace brindle
