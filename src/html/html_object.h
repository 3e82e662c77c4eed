// Element objects and permitted content. The page analysis checks each start
// tag of a page in an element object that holds the tag's attributes. The
// permitted-content table says, for each element, which elements (and free
// text) may stand directly inside it; it is built at compile time from the
// named element groups below, one of which (Non_Text_Elements) also decides
// where an unclosed P ends. Walking a page's elements and checking them
// belong to the page, not to this module.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "html/attribute_table.h"
#include "html/element_table.h"
#include "html/tag_attribute.h"

namespace brindle {

namespace detail {
/// The ids of a blank-separated list of element names; a name that is no
/// element gives id 0, which the checks below refuse.
constexpr TElement_Set Element_Ids(std::string_view list) {
    TElement_Set set;
    For_Each_Word(list, [&](std::string_view word) { set.Include(Tag_Id_Of(word)); });
    return set;
}

constexpr TElement_Set Without(TElement_Set set, std::string_view list) {
    For_Each_Word(list, [&](std::string_view word) { set.Exclude(Tag_Id_Of(word)); });
    return set;
}

constexpr TElement_Set Complement(const TElement_Set& set) {
    TElement_Set result;
    for (unsigned id = 0; id < Tag_Id_Count; ++id)
        if (!set.Contains(id)) result.Include(id);
    return result;
}
}  // namespace detail

/// Element groups: sets of element ids from which the permitted content is
/// built. Id 1 (free text) belongs to the text group.
inline constexpr TElement_Set Free_Text = {Tag_Text};
inline constexpr TElement_Set Font_Elements = detail::Element_Ids("B BASEFONT BLINK CENTER FONT I TT");
inline constexpr TElement_Set Phrase_Elements = detail::Element_Ids("CITE CODE EM KBD SAMP STRONG VAR");
inline constexpr TElement_Set Text_Elements =
    Free_Text | detail::Element_Ids("A BDO BR IMG NOBR Q SPAN SUB SUP") | Phrase_Elements | Font_Elements;
inline constexpr TElement_Set Preformatted_Elements = detail::Element_Ids("LISTING MAP PRE XMP");
inline constexpr TElement_Set List_Elements = detail::Element_Ids("DIR MENU OL UL");
inline constexpr TElement_Set Block_Elements =
    detail::Element_Ids("BLOCKQUOTE CENTER DL FORM ISINDEX P TABLE") | Preformatted_Elements | List_Elements;
inline constexpr TElement_Set Heading_Elements = detail::Element_Ids("H1 H2 H3 H4 H5 H6");
inline constexpr TElement_Set List_Item_Elements = detail::Element_Ids("LH LI");
inline constexpr TElement_Set Flow_Elements = detail::Element_Ids("ADDRESS HR") | List_Item_Elements |
                                              Text_Elements | Block_Elements | Heading_Elements;
/// Every id 0..116 outside the text group: id 0, the comment id and every
/// element that is not text-level. A start or end tag of one of these ends an
/// unclosed P.
inline constexpr TElement_Set Non_Text_Elements = detail::Complement(Text_Elements);

static_assert(!(Font_Elements | Phrase_Elements | Text_Elements | Block_Elements | Heading_Elements |
                List_Item_Elements | Flow_Elements)
                   .Contains(Tag_Unknown),
              "every name in an element group must be an element");
// CENTER is both a font and a block element, which is why flow counts 48, not 49.
static_assert(Text_Elements.Count() == 24 && Block_Elements.Count() == 15 && Flow_Elements.Count() == 48 &&
              Non_Text_Elements.Count() == 93);

/// One row of the permitted-content table: the content permitted directly
/// inside each element of a blank-separated list.
struct TContent_Row {
    TElement_Set Content;
    std::string_view Elements;
};

namespace detail {
inline constexpr TElement_Set Nothing = {};

// clang-format off
inline constexpr auto Content_Table = std::to_array<TContent_Row>({
    // permitted content                                          elements
    {Without(Heading_Elements | Text_Elements, "A"),              "A"},
    {Text_Elements | Element_Ids("P"),                            "ADDRESS"},
    {Element_Ids("PARAM"),                                        "APPLET"},
    {Text_Elements,                                               "B BDO CITE CODE EM H1 H2 H3 H4 H5 H6 I KBD P Q "
                                                                  "SAMP SPAN STRONG TT VAR"},
    {Flow_Elements,                                               "ABBREV ACRONYM ALIAS AU BANNER BASEFONT BGSOUND "
                                                                  "BIG BLINK BLOCKQUOTE BYLINE CAPTION CENTER CREDIT "
                                                                  "DEL DFN DIV FN FONT INS LANG LH MARQUEE NOEMBED "
                                                                  "NOFRAMES NOTE OBJECT PERSON RANGE S SMALL STRIKE "
                                                                  "STYLE TAB U UL"},
    {Flow_Elements | Element_Ids("BANNER DIV"),                   "BODY"},
    {Element_Ids("CREDIT"),                                       "BQ"},
    {Element_Ids("COL"),                                          "COLGROUP"},
    {Text_Elements | Block_Elements,                              "DD LI"},
    {Element_Ids("LI"),                                           "DIR MENU"},
    {Text_Elements | Element_Ids("DD DT LH P"),                   "DL"},
    {Text_Elements | Heading_Elements | Element_Ids("DL"),        "DT"},
    {Element_Ids("NOEMBED"),                                      "EMBED"},
    {Element_Ids("CAPTION CREDIT OVERLAY"),                       "FIG"},
    {Without(Flow_Elements | Element_Ids("INPUT SELECT TEXTAREA"), "FORM"),
                                                                  "FORM"},
    {Element_Ids("FRAME FRAMESET NOFRAMES"),                      "FRAMESET"},
    {Element_Ids("BASE ISINDEX LINK META NEXTID SCRIPT TITLE"),   "HEAD"},
    {Element_Ids("BODY FRAMESET HEAD PLAINTEXT"),                 "HTML"},
    {Element_Ids("AREA"),                                         "MAP"},
    {Flow_Elements | Element_Ids("WBR"),                          "NOBR"},
    {Element_Ids("LH LI"),                                        "OL"},
    {Free_Text,                                                   "OPTION PLAINTEXT SUB SUP TEXTAREA TITLE XMP"},
    {Free_Text | Element_Ids("A BR HR") | Font_Elements,          "PRE"},
    {Element_Ids("OPTION"),                                       "SELECT"},
    {Element_Ids("CAPTION COL COLGROUP TBODY TFOOT THEAD TR"),    "TABLE"},
    {Element_Ids("TR"),                                           "TBODY TFOOT THEAD"},
    {Flow_Elements | Element_Ids("INPUT SELECT TEXTAREA"),        "TD TH"},
    {Element_Ids("TD TH"),                                        "TR"},
    {Nothing,                                                     "AREA ARG BASE BR COL !DOCTYPE FRAME HR IMG INPUT "
                                                                  "ISINDEX LINK LISTING LIT META NEXTID OVERLAY PARAM "
                                                                  "SCRIPT SPOT WBR !--"},
});
// clang-format on

/// How many rows name each id (0 for a name that is no element).
constexpr std::array<unsigned, Tag_Id_Count> Content_Row_Counts() {
    std::array<unsigned, Tag_Id_Count> counts{};
    for (const TContent_Row& row : Content_Table)
        For_Each_Word(row.Elements, [&](std::string_view word) { ++counts[Tag_Id_Of(word)]; });
    return counts;
}
inline constexpr auto Content_Counts = Content_Row_Counts();
static_assert(All_Indices(Tag_Id_Count,
                                  [](std::size_t id) { return Content_Counts[id] == (id <= Tag_Text ? 0 : 1); }),
              "each element and the comment id must be named by exactly one permitted-content row; "
              "every name there must be an element");
static_assert(std::ranges::none_of(Content_Table,
                                   [](const TContent_Row& row) {
                                       return row.Content.Contains(Tag_Unknown) ||
                                              row.Content.Contains(Tag_Comment);
                                   }),
              "no element permits a comment or a tag without element, and every content name is an element");

/// The permitted content of every id, indexed by the id of the container.
/// Ids 0 and 1 permit nothing.
constexpr std::array<TElement_Set, Tag_Id_Count> Make_Permitted_Content() {
    std::array<TElement_Set, Tag_Id_Count> table{};
    for (const TContent_Row& row : Content_Table)
        For_Each_Word(row.Elements, [&](std::string_view word) { table[Tag_Id_Of(word)] = row.Content; });
    return table;
}
inline constexpr auto Permitted_Content_Table = Make_Permitted_Content();
}  // namespace detail

/// The ids that may stand directly inside the container (none past the table).
constexpr TElement_Set Permitted_Content(unsigned container) {
    return container < Tag_Id_Count ? detail::Permitted_Content_Table[container] : TElement_Set{};
}

/// True when the child id may stand directly inside the container; false for
/// child ids of 120 or more.
constexpr bool Permits(unsigned child, unsigned container) {
    return Permitted_Content(container).Contains(child);
}

/// The element of one start tag as its checks see it: its element id, the
/// tag name as written and the attributes found on the tag. The name is a
/// view of text that must outlive the object's use: the page's lines, or a
/// name the page's token list keeps. The page walk checks every start tag of
/// a page in one object, made to stand for each tag in turn by Reuse_For.
class THtml_Object {
public:
    THtml_Object(TTag_Id tag_id, std::string_view name) : Id(tag_id), Name_View(name) {}

    TTag_Id Tag_Id() const { return Id; }
    /// The tag name as written in the page.
    std::string_view Name() const { return Name_View; }

    /// Whether an attribute of that id was found on the tag.
    bool Attribute_Present(TAttribute_Id id) const { return Present.Contains(id); }
    void Set_Attribute_Present(TAttribute_Id id) { Present.Include(id); }

    TTag_Attribute_List& Attributes() { return Attribute_List; }
    const TTag_Attribute_List& Attributes() const { return Attribute_List; }

    /// Makes the object stand for another tag: the id and name given, no
    /// attributes. The room of its attribute list is kept, so that one object
    /// serves every tag of a page without allocating for each.
    void Reuse_For(TTag_Id tag_id, std::string_view name) noexcept {
        Id = tag_id;
        Name_View = name;
        Present = {};
        Attribute_List.Clear();
    }

private:
    TTag_Id Id;
    std::string_view Name_View;
    TAttribute_Set Present;
    TTag_Attribute_List Attribute_List;
};

}  // namespace brindle
