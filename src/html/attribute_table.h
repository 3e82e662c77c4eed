// The attribute table: every attribute name Brindle knows, the kinds of value
// each one accepts, and which attributes each element accepts. The element
// checks look every attribute of every tag up here. Like the element table it
// is constant data built at compile time, with its invariants checked by
// static_assert below; the value tests themselves are in attribute_table.cpp.
// Attributes as written in a page are held elsewhere (tag_attribute.h).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ranges>
#include <string_view>

#include "core/id_set.h"
#include "core/name_index.h"
#include "html/element_table.h"

namespace brindle {

/// Attribute id: 0 for a name that no row holds, 1..109 the attributes of the
/// table (alphabetical, except that the URL-valued ones come last, 104..109).
using TAttribute_Id = std::uint8_t;

/// A set of attribute ids (112 bits, bit n for id n).
using TAttribute_Set = TId_Set<112>;

inline constexpr TAttribute_Id Attribute_Unknown = 0;
inline constexpr std::size_t Attribute_Id_Count = 110;

/// Value class: 0..12 are kinds of value, each with its own test; 13..85 are
/// keywords, which a value matches when it equals the keyword in lower case.
using TValue_Class = std::uint8_t;

/// A set of value classes (88 bits; classes 86 and 87 are never set).
using TValue_Class_Set = TId_Set<88>;

inline constexpr std::size_t Value_Class_Count = 86;
inline constexpr TValue_Class First_Keyword_Class = 13;

/// The test a value class applies. The kinds of value are numbered as their
/// classes (No_Value is class 0, Font_Size_Value class 12); every class from 13
/// on is a Keyword.
enum class TValue_Kind : std::uint8_t {
    No_Value,            ///< the value is empty
    Character_Value,     ///< any value
    Text_Value,          ///< any value
    Url_Value,           ///< any value
    Cgi_Url_Value,       ///< any value
    Relative_Url_Value,  ///< any value
    Absolute_Url_Value,  ///< any value
    Integer_Value,       ///< an integer (Parse_Integer)
    Coordinates_Value,   ///< any value
    Rgb_Colour_Value,    ///< the first character is "#"
    Colour_Value,        ///< any value
    Percentage_Value,    ///< holds "%" and the text before the first "%" is an integer
    Font_Size_Value,     ///< an integer from -7 to 7
    Keyword,             ///< equals the class's keyword after conversion to lower case
};

struct TValue_Class_Row {
    TValue_Kind Kind;
    std::string_view Text;  ///< the sample text of a kind, or the keyword itself
};

struct TAttribute_Row {
    std::string_view Name;     ///< upper case, as matched
    TValue_Class_Set Classes;  ///< the classes of value the attribute accepts
};

/// The attributes an element accepts; Element names the row's element, so
/// that the table can be checked against the element table.
struct TAccepted_Attributes_Row {
    std::string_view Element;
    TAttribute_Set Attributes;
};

namespace detail {
// The tables below name kinds without the enumeration's prefix.
using enum TValue_Kind;

// clang-format off
inline constexpr std::array<TValue_Class_Row, Value_Class_Count> Value_Class_Table = {{
    {No_Value,           ""},          // 0
    {Character_Value,    "a"},         // 1
    {Text_Value,         "abc"},       // 2
    {Url_Value,          "url"},       // 3
    {Cgi_Url_Value,      "cgi"},       // 4
    {Relative_Url_Value, "relative"},  // 5
    {Absolute_Url_Value, "absolute"},  // 6
    {Integer_Value,      "123"},       // 7
    {Coordinates_Value,  "1,1"},       // 8
    {Rgb_Colour_Value,   "#rrggbb"},   // 9
    {Colour_Value,       "blue"},      // 10
    {Percentage_Value,   "99%"},       // 11
    {Font_Size_Value,    "1-7"},       // 12
    /* 13 */ {Keyword, "ltr"},        {Keyword, "rtl"},        {Keyword, "left"},       {Keyword, "right"},
    /* 17 */ {Keyword, "all"},        {Keyword, "center"},     {Keyword, "justify"},    {Keyword, "top"},
    /* 21 */ {Keyword, "texttop"},    {Keyword, "middle"},     {Keyword, "absmiddle"},  {Keyword, "baseline"},
    /* 25 */ {Keyword, "bottom"},     {Keyword, "absbottom"},  {Keyword, "char"},       {Keyword, "bleedleft"},
    /* 29 */ {Keyword, "bleedright"}, {Keyword, "indent"},     {Keyword, "decimal"},    {Keyword, "rect"},
    /* 33 */ {Keyword, "circle"},     {Keyword, "polygon"},    {Keyword, "text"},       {Keyword, "password"},
    /* 37 */ {Keyword, "checkbox"},   {Keyword, "radio"},      {Keyword, "submit"},     {Keyword, "reset"},
    /* 41 */ {Keyword, "hidden"},     {Keyword, "image"},      {Keyword, "file"},       {Keyword, "range"},
    /* 45 */ {Keyword, "scribble"},   {Keyword, "jot"},        {Keyword, "A"},          {Keyword, "a"},
    /* 49 */ {Keyword, "I"},          {Keyword, "i"},          {Keyword, "1"},          {Keyword, "pixels"},
    /* 53 */ {Keyword, "en"},         {Keyword, "on"},         {Keyword, "off"},        {Keyword, "em"},
    /* 57 */ {Keyword, "void"},       {Keyword, "above"},      {Keyword, "below"},      {Keyword, "hsides"},
    /* 61 */ {Keyword, "lhs"},        {Keyword, "rhs"},        {Keyword, "vsides"},     {Keyword, "box"},
    /* 65 */ {Keyword, "border"},     {Keyword, "none"},       {Keyword, "basic"},      {Keyword, "rows"},
    /* 69 */ {Keyword, "cols"},       {Keyword, "all"},        {Keyword, "relative"},   {Keyword, "virtual"},
    /* 73 */ {Keyword, "physical"},   {Keyword, "vert"},       {Keyword, "horiz"},      {Keyword, "default"},
    /* 77 */ {Keyword, "disk"},       {Keyword, "circle"},     {Keyword, "square"},     {Keyword, "fixed"},
    /* 81 */ {Keyword, "get"},        {Keyword, "post"},       {Keyword, "yes"},        {Keyword, "no"},
    /* 85 */ {Keyword, "auto"},
}};
// clang-format on

static_assert(All_Indices(Value_Class_Count,
                                  [](std::size_t c) {
                                      const TValue_Class_Row& row = Value_Class_Table[c];
                                      return c < First_Keyword_Class
                                                 ? static_cast<std::size_t>(row.Kind) == c
                                                 : row.Kind == Keyword && !row.Text.empty();
                                  }),
              "classes 0..12 are the kinds in their own order, every class from 13 on is a keyword");

// Classes 86 and 87 are never valid; a row that names a kind or keyword the
// class table lacks gets this one, and the check below refuses it.
inline constexpr unsigned Unresolved_Class = 87;

constexpr TValue_Class_Set Kinds(std::initializer_list<TValue_Kind> kinds) {
    TValue_Class_Set set;
    for (TValue_Kind kind : kinds)
        set.Include(kind == Keyword ? Unresolved_Class : static_cast<unsigned>(kind));
    return set;
}

/// Calls action for each blank-separated word of a list.
template <typename TAction>
constexpr void For_Each_Word(std::string_view list, TAction action) {
    while (!list.empty()) {
        const std::size_t start = list.find_first_not_of(' ');
        if (start == std::string_view::npos) return;
        list.remove_prefix(start);
        const std::size_t end = std::min(list.find(' '), list.size());
        action(list.substr(0, end));
        list.remove_prefix(end);
    }
}

/// The keyword classes of a blank-separated list of keywords. A few keywords
/// have two classes ("all", "circle"); each word takes the first class with
/// its text after the class of the word before it, so a list written in class
/// order names the classes exactly.
constexpr TValue_Class_Set Keywords(std::string_view list) {
    TValue_Class_Set set;
    std::size_t next = First_Keyword_Class;
    For_Each_Word(list, [&](std::string_view word) {
        while (next < Value_Class_Count && Value_Class_Table[next].Text != word) ++next;
        set.Include(next < Value_Class_Count ? static_cast<unsigned>(next++) : Unresolved_Class);
    });
    return set;
}

inline constexpr TValue_Class_Set No_Value_Only = Kinds({No_Value});
inline constexpr TValue_Class_Set Any_Character = Kinds({Character_Value});
inline constexpr TValue_Class_Set Any_Text = Kinds({Text_Value});
inline constexpr TValue_Class_Set Any_Url = Kinds({Url_Value});
inline constexpr TValue_Class_Set Any_Cgi_Url = Kinds({Cgi_Url_Value});
inline constexpr TValue_Class_Set Any_Relative_Url = Kinds({Relative_Url_Value});
inline constexpr TValue_Class_Set Any_Absolute_Url = Kinds({Absolute_Url_Value});
inline constexpr TValue_Class_Set Any_Coordinates = Kinds({Coordinates_Value});
inline constexpr TValue_Class_Set Any_Colour = Kinds({Colour_Value});
inline constexpr TValue_Class_Set Rgb_Colour = Kinds({Rgb_Colour_Value});
inline constexpr TValue_Class_Set Integer = Kinds({Integer_Value});
inline constexpr TValue_Class_Set Percentage = Kinds({Percentage_Value});
inline constexpr TValue_Class_Set Font_Size = Kinds({Font_Size_Value});

// clang-format off
inline constexpr std::array<TAttribute_Row, Attribute_Id_Count> Attribute_Table = {{
    {"",             No_Value_Only},               // 0
    {"ACCEPT",       Any_Text},                    // 1
    {"ACTION",       Any_Cgi_Url},                 // 2
    {"ALIGN",        Keywords("left right center justify top texttop middle absmiddle baseline bottom "
                              "absbottom char bleedleft bleedright indent decimal")},  // 3
    {"ALIGNMENT",    No_Value_Only},               // 4
    {"ALINK",        Rgb_Colour},                  // 5
    {"ALT",          Any_Text},                    // 6
    {"AXES",         Any_Text},                    // 7
    {"AXIS",         Any_Text},                    // 8
    {"BEHAVIOUR",    No_Value_Only},               // 9
    {"BGCOLOR",      Any_Colour},                  // 10
    {"BGPROPERTIES", Keywords("fixed")},           // 11
    {"BORDER",       No_Value_Only | Integer},     // 12
    {"CELLPADDING",  Integer},                     // 13
    {"CELLSPACING",  Integer},                     // 14
    {"CHAR",         Any_Character},               // 15
    {"CHAROFF",      Integer},                     // 16
    {"CHARSET",      Any_Text},                    // 17
    {"CHECKED",      No_Value_Only},               // 18
    {"CLASS",        Any_Text},                    // 19
    {"CLEAR",        Keywords("left right all")},  // 20
    {"CODE",         Any_Relative_Url},            // 21
    {"CODEBASE",     Any_Absolute_Url},            // 22
    {"COLOR",        Any_Colour},                  // 23
    {"COLS",         Any_Text},                    // 24
    {"COLSPAN",      Integer},                     // 25
    {"COLSPEC",      Any_Text},                    // 26
    {"COMPACT",      No_Value_Only},               // 27
    {"CONTENT",      Any_Text},                    // 28
    {"CONTINUE",     No_Value_Only},               // 29
    {"CONTROLS",     No_Value_Only},               // 30
    {"COORDS",       Any_Coordinates},             // 31
    {"DINGBAT",      Any_Text},                    // 32
    {"DIR",          Keywords("ltr rtl")},         // 33
    {"DIRECTION",    Keywords("left right")},      // 34
    {"DISABLED",     No_Value_Only},               // 35
    {"DP",           Any_Character},               // 36
    {"ENCTYPE",      Any_Text},                    // 37
    {"ERROR",        Any_Text},                    // 38
    {"FACE",         Any_Text},                    // 39
    {"FRAME",        Keywords("void above below hsides lhs rhs vsides box border")},  // 40
    {"HEIGHT",       Integer},                     // 41
    {"HTTP-EQUIV",   Any_Text},                    // 42
    {"HSPACE",       Integer},                     // 43
    {"ID",           Any_Text},                    // 44
    {"IMAGEMAP",     Any_Text},                    // 45
    {"INDENT",       Integer},                     // 46
    {"ISMAP",        No_Value_Only},               // 47
    {"LANG",         Any_Text},                    // 48
    {"LINK",         Any_Colour},                  // 49
    {"LOOP",         Any_Text},                    // 50
    {"LOOPDELAY",    Integer},                     // 51
    {"MARGINHEIGHT", Integer},                     // 52
    {"MARGINWIDTH",  Integer},                     // 53
    {"MAX",          Integer},                     // 54
    {"MAXLENGTH",    Integer},                     // 55
    {"MD",           Any_Text},                    // 56
    {"METHOD",       Keywords("get post")},        // 57
    {"METHODS",      Any_Text},                    // 58
    {"MIN",          Integer},                     // 59
    {"MULTIPLE",     No_Value_Only},               // 60
    {"N",            Integer},                     // 61
    {"NAME",         Any_Text},                    // 62
    {"NOFLOW",       No_Value_Only},               // 63
    {"NOHREF",       No_Value_Only},               // 64
    {"NORESIZE",     No_Value_Only},               // 65
    {"NOSHADE",      No_Value_Only},               // 66
    {"NOWRAP",       No_Value_Only},               // 67
    {"PLAIN",        No_Value_Only},               // 68
    {"PROMPT",       Any_Text},                    // 69
    {"REL",          Any_Text},                    // 70
    {"REV",          Any_Text},                    // 71
    {"ROWS",         Any_Text},                    // 72
    {"ROWSPAN",      Integer},                     // 73
    {"RULES",        Keywords("none basic rows cols all")},  // 74
    {"SCRIPT",       Any_Url},                     // 75
    {"SCROLLAMOUNT", Integer},                     // 76
    {"SCROLLDELAY",  Integer},                     // 77
    {"SCROLLING",    Keywords("yes no auto")},     // 78
    {"SELECTED",     No_Value_Only},               // 79
    {"SEQNUM",       Integer},                     // 80
    {"SHAPE",        Keywords("rect circle polygon default")},  // 81
    {"SIZE",         Integer | Font_Size},         // 82
    {"SKIP",         Integer},                     // 83
    {"SPAN",         Integer},                     // 84
    {"START",        Any_Text},                    // 85
    {"STYLE",        Any_Text},                    // 86
    {"TARGET",       Any_Text},                    // 87
    {"TEXT",         Any_Colour},                  // 88
    {"TITLE",        Any_Text},                    // 89
    {"TO",           Any_Text},                    // 90
    {"TYPE",         Any_Text},                    // 91
    {"UNITS",        Keywords("pixels en em relative")},  // 92
    {"URN",          Any_Text},                    // 93
    {"USEMAP",       Any_Url},                     // 94
    {"VALIGN",       Keywords("center top middle baseline bottom")},  // 95
    {"VALUE",        Any_Text},                    // 96
    {"VERSION",      Any_Text},                    // 97
    {"VLINK",        Any_Colour},                  // 98
    {"VSPACE",       Integer},                     // 99
    {"WIDTH",        Integer | Percentage},        // 100
    {"WRAP",         Keywords("on off virtual physical")},  // 101
    {"X",            Integer},                     // 102
    {"Y",            Integer},                     // 103
    {"BACKGROUND",   Any_Url},                     // 104
    {"DYNSRC",       Any_Url},                     // 105
    {"HREF",         Any_Url},                     // 106
    {"LOWSRC",       Any_Url},                     // 107
    {"SRC",          Any_Url},                     // 108
    {"URL",          Any_Url},                     // 109
}};
// clang-format on

constexpr bool Is_Upper_Name(std::string_view name) {
    return std::ranges::none_of(name, [](char c) { return c >= 'a' && c <= 'z'; });
}

static_assert(Attribute_Table[0].Name.empty());
static_assert(std::ranges::all_of(Attribute_Table.begin() + 1, Attribute_Table.end(),
                                  [](const TAttribute_Row& row) {
                                      return !row.Name.empty() && Is_Upper_Name(row.Name);
                                  }),
              "attribute rows 1..109 need an upper-case name, as the lookup upper-cases");
static_assert(std::ranges::all_of(Attribute_Table,
                                  [](const TAttribute_Row& row) {
                                      return !row.Classes.Is_Empty() && !row.Classes.Contains(86) &&
                                             !row.Classes.Contains(Unresolved_Class);
                                  }),
              "every attribute accepts some class of value, and only classes of the class table");

/// The longest attribute name; longer names cannot match.
inline constexpr std::size_t Longest_Attribute_Name = 12;
static_assert(std::ranges::max(Attribute_Table, {}, [](const TAttribute_Row& row) {
                  return row.Name.size();
              }).Name.size() == Longest_Attribute_Name);

/// The names of attributes 1..109, for Attribute_Id_Of.
constexpr std::array<TName_Entry, Attribute_Id_Count - 1> Attribute_Names() {
    std::array<TName_Entry, Attribute_Id_Count - 1> names{};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = {Attribute_Table[i + 1].Name, static_cast<TAttribute_Id>(i + 1)};
    return names;
}
using TAttribute_Name_Index = TName_Index<Attribute_Id_Count - 1, Longest_Attribute_Name>;
static_assert(TAttribute_Name_Index::Is_Sound(Attribute_Names()),
              "attribute names must be distinct, so that the index finds each one");
inline constexpr TAttribute_Name_Index Attribute_Name_Index(Attribute_Names());
}  // namespace detail

/// The attribute id of a name as written: the row whose name equals the name
/// upper-cased, or 0 when none does (the empty name included). No blanks are
/// removed.
constexpr TAttribute_Id Attribute_Id_Of(std::string_view name) {
    return detail::Attribute_Name_Index.Find(name, Attribute_Unknown);
}

/// The row of an attribute id; ids past the table give the row of id 0.
constexpr const TAttribute_Row& Attribute_Row(TAttribute_Id id) {
    return detail::Attribute_Table[id < Attribute_Id_Count ? id : 0];
}

/// The name of an attribute as matched (upper case); empty for id 0.
constexpr std::string_view Attribute_Name_Of(TAttribute_Id id) { return Attribute_Row(id).Name; }

/// The classes of value an attribute accepts.
constexpr TValue_Class_Set Value_Classes_Of(TAttribute_Id id) { return Attribute_Row(id).Classes; }

/// The row of a value class; classes past the table give the row of class 0.
constexpr const TValue_Class_Row& Value_Class_Row(TValue_Class value_class) {
    return detail::Value_Class_Table[value_class < Value_Class_Count ? value_class : 0];
}

/// False when the attribute accepts nothing but the empty value (a flag such
/// as NOWRAP, or id 0), true otherwise.
constexpr bool Takes_Value(TAttribute_Id id) { return Value_Classes_Of(id) != detail::No_Value_Only; }

/// The integer test of value classes 7, 11 and 12: after any leading spaces,
/// either an optional sign and decimal digits within the 32-bit signed range,
/// or "$" and one to eight hexadecimal digits (read as a 32-bit two's
/// complement number); nothing may follow. Gives the number, or nothing.
std::optional<std::int32_t> Parse_Integer(std::string_view text);

/// True when the value passes the test of one value class (classes past the
/// table fail every value).
bool Value_In_Class(TValue_Class value_class, std::string_view value);

/// True when the value belongs to at least one class the attribute accepts,
/// tried in increasing order.
bool Value_Is_Valid(TAttribute_Id id, std::string_view value);

/// The named attribute groups that many elements share.
inline constexpr TAttribute_Set Language_Attributes = {Attribute_Id_Of("DIR"), Attribute_Id_Of("LANG")};
inline constexpr TAttribute_Set Core_Attributes =
    Language_Attributes | TAttribute_Set{Attribute_Id_Of("CLASS"), Attribute_Id_Of("ID")};

namespace detail {
/// The ids of a blank-separated list of attribute names; a name that no row
/// holds gives id 0, which the checks below refuse.
constexpr TAttribute_Set Attribute_Ids(std::string_view list) {
    TAttribute_Set set;
    For_Each_Word(list, [&](std::string_view word) { set.Include(Attribute_Id_Of(word)); });
    return set;
}
}  // namespace detail

inline constexpr TAttribute_Set Heading_Attributes =
    Core_Attributes | detail::Attribute_Ids("ALIGN CLEAR DINGBAT MD NOWRAP SEQNUM SKIP SRC");

/// The attributes whose values are links (collected as the page's links).
inline constexpr TAttribute_Set Url_Attributes =
    detail::Attribute_Ids("BACKGROUND DYNSRC HREF LOWSRC SRC URL");

static_assert(Language_Attributes.Count() == 2 && Core_Attributes.Count() == 4 &&
              Heading_Attributes.Count() == 12 && Url_Attributes.Count() == 6 &&
              !(Core_Attributes | Heading_Attributes | Url_Attributes).Contains(Attribute_Unknown));

namespace detail {
// clang-format off
inline constexpr std::array<TAccepted_Attributes_Row, Tag_Id_Count> Accepted_Attributes_Table = {{
    {"",           {}},  // 0: a tag whose name has no element
    {"",           {}},  // 1: free text
    {"!--",        {}},
    {"A",          Core_Attributes | Attribute_Ids("CHARSET HREF MD METHODS NAME REL REV SHAPE TARGET TITLE URN")},
    {"ABBREV",     Core_Attributes},
    {"ACRONYM",    Core_Attributes},
    {"ADDRESS",    Core_Attributes | Attribute_Ids("ALIGN CLEAR NOWRAP")},
    {"ALIAS",      {}},
    {"APPLET",     Attribute_Ids("ALIGN ALT CODE CODEBASE HEIGHT HSPACE NAME VSPACE WIDTH")},
    {"AREA",       Attribute_Ids("ALT COORDS HREF NOHREF SHAPE")},
    {"ARG",        {}},
    {"AU",         Core_Attributes},
    {"B",          Core_Attributes},
    {"BANNER",     Core_Attributes},
    {"BASE",       Attribute_Ids("HREF TARGET")},
    {"BASEFONT",   Attribute_Ids("SIZE")},
    {"BDO",        Language_Attributes},
    {"BGSOUND",    Attribute_Ids("LOOP SRC")},
    {"BIG",        Core_Attributes},
    {"BLINK",      {}},
    {"BLOCKQUOTE", Language_Attributes | Attribute_Ids("ALIGN")},
    {"BODY",       Core_Attributes | Attribute_Ids("ALINK BACKGROUND BGCOLOR BGPROPERTIES LINK TEXT VLINK")},
    {"BQ",         Core_Attributes | Attribute_Ids("CLEAR NOWRAP")},
    {"BR",         Attribute_Ids("CLASS CLEAR ID")},
    {"BYLINE",     {}},
    {"CAPTION",    Core_Attributes | Attribute_Ids("ALIGN")},
    {"CENTER",     {}},
    {"CITE",       Core_Attributes},
    {"CODE",       Core_Attributes},
    {"COL",        Core_Attributes | Attribute_Ids("ALIGN CHAR CHAROFF SPAN VALIGN WIDTH")},
    {"COLGROUP",   Core_Attributes | Attribute_Ids("ALIGN CHAR CHAROFF VALIGN")},
    {"CREDIT",     Core_Attributes},
    {"DD",         Language_Attributes},
    {"DEL",        Core_Attributes},
    {"DFN",        Core_Attributes},
    {"DIR",        Language_Attributes | Attribute_Ids("ALIGN COMPACT")},
    {"DIV",        Core_Attributes | Attribute_Ids("ALIGN CLEAR NOWRAP")},
    {"DL",         Core_Attributes | Attribute_Ids("CLEAR COMPACT")},
    {"!DOCTYPE",   {}},
    {"DT",         Language_Attributes},
    {"EM",         Core_Attributes},
    {"EMBED",      Attribute_Ids("HEIGHT SRC WIDTH")},
    {"FIG",        Core_Attributes | Attribute_Ids("ALIGN CLEAR HEIGHT IMAGEMAP MD NOFLOW SRC UNITS")},
    {"FN",         Core_Attributes},
    {"FONT",       Attribute_Ids("COLOR FACE SIZE")},
    {"FORM",       Language_Attributes | Attribute_Ids("ACCEPT ACTION CHARSET ENCTYPE METHOD SCRIPT")},
    {"FRAME",      Attribute_Ids("MARGINHEIGHT MARGINWIDTH NAME NORESIZE SCROLLING SRC")},
    {"FRAMESET",   Attribute_Ids("COLS ROWS")},
    {"H1",         Heading_Attributes},
    {"H2",         Heading_Attributes},
    {"H3",         Heading_Attributes},
    {"H4",         Heading_Attributes},
    {"H5",         Heading_Attributes},
    {"H6",         Heading_Attributes},
    {"HEAD",       Language_Attributes},
    {"HR",         Attribute_Ids("ALIGN CLASS CLEAR COLOR DIR ID MD NOSHADE SIZE SRC WIDTH")},
    {"HTML",       Language_Attributes | Attribute_Ids("VERSION")},
    {"I",          Core_Attributes},
    {"IMG",        Core_Attributes | Attribute_Ids("ALIGN ALT BORDER CONTROLS DYNSRC HEIGHT HSPACE ISMAP LOOP "
                                                   "LOOPDELAY LOWSRC MD SRC START UNITS USEMAP VSPACE WIDTH")},
    {"INPUT",      Core_Attributes | Attribute_Ids("ACCEPT ALIGN CHECKED DISABLED ERROR MAX MAXLENGTH MD MIN NAME "
                                                   "SIZE SRC TYPE VALUE")},
    {"INS",        Core_Attributes},
    {"ISINDEX",    Language_Attributes | Attribute_Ids("ACTION PROMPT")},
    {"KBD",        Core_Attributes},
    {"LANG",       Attribute_Ids("CLASS ID")},
    {"LH",         Core_Attributes},
    {"LI",         Language_Attributes | Attribute_Ids("ALIGN TYPE VALUE")},
    {"LINK",       Language_Attributes | Attribute_Ids("CHARSET HREF METHODS REL REV TITLE URN")},
    {"LISTING",    Attribute_Ids("WIDTH")},
    {"LIT",        {}},
    {"MAP",        Attribute_Ids("NAME")},
    {"MARQUEE",    Attribute_Ids("ALIGN BEHAVIOUR BGCOLOR DIRECTION HEIGHT HSPACE LOOP SCROLLAMOUNT "
                                 "SCROLLDELAY VSPACE")},
    {"MENU",       Language_Attributes | Attribute_Ids("ALIGN COMPACT")},
    {"META",       Attribute_Ids("CONTENT HTTP-EQUIV NAME URL")},
    {"NEXTID",     Attribute_Ids("N")},
    {"NOBR",       {}},
    {"NOEMBED",    {}},
    {"NOFRAMES",   {}},
    {"NOTE",       Core_Attributes | Attribute_Ids("CLEAR MD SRC")},
    {"OBJECT",     {}},
    {"OL",         Attribute_Ids("ALIGN CLEAR COMPACT CONTINUE SEQNUM START TYPE")},
    {"OPTION",     Core_Attributes | Attribute_Ids("DISABLED ERROR SELECTED SHAPE VALUE")},
    {"OVERLAY",    Attribute_Ids("HEIGHT IMAGEMAP MD SRC UNITS WIDTH X Y")},
    {"P",          Core_Attributes | Attribute_Ids("ALIGN CLEAR NOWRAP WRAP")},
    {"PARAM",      Attribute_Ids("NAME VALUE")},
    {"PERSON",     Core_Attributes},
    {"PLAINTEXT",  Language_Attributes | Attribute_Ids("WIDTH")},
    {"PRE",        Core_Attributes | Attribute_Ids("CLEAR WIDTH")},
    {"Q",          Core_Attributes},
    {"RANGE",      {}},
    {"S",          Core_Attributes},
    {"SAMP",       Core_Attributes},
    {"SCRIPT",     {}},
    {"SELECT",     Attribute_Ids("ALIGN DISABLED ERROR HEIGHT MD MULTIPLE NAME SIZE SRC UNITS WIDTH")},
    {"SMALL",      Core_Attributes},
    {"SPAN",       Language_Attributes},
    {"SPOT",       {}},
    {"STRIKE",     {}},
    {"STRONG",     Core_Attributes},
    {"STYLE",      {}},
    {"SUB",        Core_Attributes},
    {"SUP",        Core_Attributes},
    {"TAB",        Attribute_Ids("ALIGN DP ID INDENT TO")},
    {"TABLE",      Core_Attributes | Attribute_Ids("ALIGN BORDER CELLPADDING CELLSPACING CLEAR COLS COLSPEC DP "
                                                   "FRAME NOFLOW NOWRAP RULES UNITS WIDTH")},
    {"TBODY",      Core_Attributes | Attribute_Ids("ALIGN CHAR CHAROFF VALIGN")},
    {"TD",         Core_Attributes | Attribute_Ids("ALIGN AXES AXIS BGCOLOR CHAR CHAROFF COLSPAN DP NOWRAP "
                                                   "ROWSPAN VALIGN WIDTH")},
    {"TEXTAREA",   Core_Attributes | Attribute_Ids("ALIGN COLS DISABLED ERROR NAME ROWS WRAP")},
    {"TFOOT",      Core_Attributes | Attribute_Ids("ALIGN CHAR CHAROFF VALIGN")},
    {"TH",         Core_Attributes | Attribute_Ids("ALIGN AXES AXIS BGCOLOR CHAR CHAROFF COLSPAN DP NOWRAP "
                                                   "ROWSPAN VALIGN WIDTH")},
    {"THEAD",      Core_Attributes | Attribute_Ids("ALIGN CHAR CHAROFF VALIGN")},
    {"TITLE",      Language_Attributes},
    {"TR",         Core_Attributes | Attribute_Ids("ALIGN CHAR CHAROFF DP VALIGN")},
    {"TT",         Core_Attributes},
    {"U",          Core_Attributes},
    {"UL",         Core_Attributes | Attribute_Ids("ALIGN CLEAR COMPACT DINGBAT MD PLAIN SRC TYPE WRAP")},
    {"VAR",        Core_Attributes},
    {"WBR",        {}},
    {"XMP",        Language_Attributes | Attribute_Ids("WIDTH")},
}};
// clang-format on

static_assert(All_Indices(Tag_Id_Count,
                                  [](std::size_t id) {
                                      const TAccepted_Attributes_Row& row = Accepted_Attributes_Table[id];
                                      return id < Tag_Comment ? row.Element.empty()
                                                              : Tag_Id_Of(row.Element) == id;
                                  }),
              "accepted-attribute rows must be in element id order, each naming its element");
static_assert(std::ranges::none_of(Accepted_Attributes_Table,
                                   [](const TAccepted_Attributes_Row& row) {
                                       return row.Attributes.Contains(Attribute_Unknown);
                                   }),
              "every attribute named in the accepted-attribute table must be in the attribute table");
}  // namespace detail

/// The attributes an element accepts (none for ids 0..2 and ids past the table).
constexpr TAttribute_Set Accepted_Attributes(TTag_Id element) {
    return element < Tag_Id_Count ? detail::Accepted_Attributes_Table[element].Attributes : TAttribute_Set{};
}

/// True when the element accepts the attribute; id 0 is accepted by none.
constexpr bool Accepts_Attribute(TTag_Id element, TAttribute_Id attribute) {
    return Accepted_Attributes(element).Contains(attribute);
}

/// True for BACKGROUND, DYNSRC, HREF, LOWSRC, SRC and URL.
constexpr bool Is_Url_Attribute(TAttribute_Id id) { return Url_Attributes.Contains(id); }

/// Named ids of the attributes that code mentions by name, looked up in the
/// table so that they cannot drift from it.
#define BRINDLE_ATTRIBUTE(Ident, Name)                            \
    inline constexpr TAttribute_Id Ident = Attribute_Id_Of(Name); \
    static_assert(Ident != Attribute_Unknown, Name " must be an attribute of the table");
BRINDLE_ATTRIBUTE(Attribute_Alt, "ALT")
BRINDLE_ATTRIBUTE(Attribute_Height, "HEIGHT")
BRINDLE_ATTRIBUTE(Attribute_Element_Id, "ID")
BRINDLE_ATTRIBUTE(Attribute_Name, "NAME")
BRINDLE_ATTRIBUTE(Attribute_Width, "WIDTH")
#undef BRINDLE_ATTRIBUTE

}  // namespace brindle
