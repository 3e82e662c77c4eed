// Element objects and permitted content. The page analysis turns a page's
// tokens into a tree of element objects: simple objects for elements without
// an end tag, comments and free text, compound objects holding the objects
// that stand directly inside them. The permitted-content table says, for each
// element, which elements (and free text) may stand directly inside it; it is
// built at compile time from the named element groups below, one of which
// (Non_Text_Elements) also decides where an unclosed P ends. Building the tree
// from tokens and checking it belong to the page, not to this module.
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

#include "core/arena.h"
#include "core/extended_string_list.h"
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

class THtml_Object;
class TSimple_Tag_Object;
class TCompound_Tag_Object;

/// Ends an element object: one made in an arena is destroyed there (the
/// arena keeps its memory until released), any other is deleted.
struct THtml_Object_Deleter {
    THtml_Object_Deleter() = default;
    /// An object made with std::make_unique goes into a list as it is.
    template <class T>
    // NOLINTNEXTLINE(google-explicit-constructor)
    THtml_Object_Deleter(std::default_delete<T> /*unused*/) noexcept {}
    void operator()(THtml_Object* object) const noexcept;
};

/// An element object and whoever owns it.
template <class T>
using TObject_Ptr = std::unique_ptr<T, THtml_Object_Deleter>;
using THtml_Object_Ptr = TObject_Ptr<THtml_Object>;

/// Asks an element object to refer to its name where it stands instead of
/// copying it (Create_Viewing_Html_Object).
struct TName_Viewing {};

/// An element of a page's tree: its element id, the tag name as written and
/// the attributes found on its tag. Made by Create_Html_Object as a simple or
/// a compound object.
class THtml_Object {
public:
    virtual ~THtml_Object() = default;
    THtml_Object(const THtml_Object&) = delete;
    THtml_Object& operator=(const THtml_Object&) = delete;

    TTag_Id Tag_Id() const { return Id; }
    /// The tag name as written in the page; empty for free text.
    std::string_view Name() const { return Name_View; }

    /// Whether an attribute of that id was found on the tag.
    bool Attribute_Present(TAttribute_Id id) const { return Present.Contains(id); }
    void Set_Attribute_Present(TAttribute_Id id) { Present.Include(id); }

    TTag_Attribute_List& Attributes() { return Attribute_List; }
    const TTag_Attribute_List& Attributes() const { return Attribute_List; }

    /// Makes an object that refers to its name (Create_Viewing_Html_Object)
    /// stand for another element: the id and name given, no attributes. The
    /// room of its attribute list is kept, so that one object can serve every
    /// tag of a page in turn without allocating for each.
    void Reuse_For(TTag_Id tag_id, std::string_view name) noexcept {
        Id = tag_id;
        Name_View = name;
        Present = {};
        Attribute_List.Clear();
    }

    /// This object as a simple one, or nullptr when it is compound.
    virtual TSimple_Tag_Object* As_Simple() { return nullptr; }
    virtual const TSimple_Tag_Object* As_Simple() const { return nullptr; }
    /// This object as a compound one, or nullptr when it is simple.
    virtual TCompound_Tag_Object* As_Compound() { return nullptr; }
    virtual const TCompound_Tag_Object* As_Compound() const { return nullptr; }

protected:
    /// Keeps a copy of the name.
    THtml_Object(TTag_Id tag_id, std::string_view name)
        : Id(tag_id), Name_Own(name.empty() ? nullptr : std::make_unique<const std::string>(name)) {
        if (Name_Own) Name_View = *Name_Own;
    }
    /// Refers to the name where it stands. Made in `arena` when that is not
    /// null, and then its lists take their room from there too.
    THtml_Object(TTag_Id tag_id, std::string_view name, TName_Viewing /*unused*/, TArena* arena)
        : Id(tag_id), Made_In_Arena(arena != nullptr), Name_View(name), Attribute_List(arena) {}

private:
    friend struct THtml_Object_Deleter;

    TTag_Id Id;
    bool Made_In_Arena = false;
    std::string_view Name_View;
    /// The name when the object keeps its own copy.
    std::unique_ptr<const std::string> Name_Own;
    TAttribute_Set Present;
    TTag_Attribute_List Attribute_List;
};

/// An ordered list of element objects that owns them: destroying or clearing
/// the list destroys every object in it with all that they hold.
class THtml_Object_List {
public:
    THtml_Object_List() = default;
    /// A list that takes its room from `arena` (operator new when null).
    explicit THtml_Object_List(TArena* arena) : Items(TArena_Allocator<THtml_Object_Ptr>(arena)) {}
    ~THtml_Object_List() { Clear(); }
    THtml_Object_List(const THtml_Object_List&) = delete;
    THtml_Object_List& operator=(const THtml_Object_List&) = delete;
    THtml_Object_List(THtml_Object_List&& other) noexcept = default;
    THtml_Object_List& operator=(THtml_Object_List&& other) noexcept;

    /// Appends an object, taking ownership, and gives it back; throws
    /// std::invalid_argument for a null pointer.
    THtml_Object& Add(THtml_Object_Ptr object) {
        if (!object) Throw_Null();
        // Room for a few children at once saves growing the list twice for most elements.
        if (Items.empty()) Items.reserve(4);
        return *Items.emplace_back(std::move(object));
    }

    /// The object at index; throws std::out_of_range past the end.
    THtml_Object& Item(std::size_t index) { return *Items.at(index); }
    const THtml_Object& Item(std::size_t index) const { return *Items.at(index); }
    std::size_t Count() const { return Items.size(); }
    bool Is_Empty() const { return Items.empty(); }

    /// The first object with that element id, or nullptr when none has it.
    THtml_Object* Locate_Tag(TTag_Id id);
    const THtml_Object* Locate_Tag(TTag_Id id) const;

    /// Destroys every object of the list and, with them, their descendants.
    void Clear() noexcept;

    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }

private:
    [[noreturn]] static void Throw_Null();

    std::vector<THtml_Object_Ptr, TArena_Allocator<THtml_Object_Ptr>> Items;
};

inline void THtml_Object_Deleter::operator()(THtml_Object* object) const noexcept {
    if (object->Made_In_Arena)
        std::destroy_at(object);
    else
        delete object;
}

namespace detail {
/// An object of class T that refers to its name, made in `arena` or, when
/// that is null, with new.
template <class T>
TObject_Ptr<T> Make_Viewing_Object(TArena* arena, TTag_Id tag_id, std::string_view name) {
    if (arena == nullptr) return TObject_Ptr<T>(new T(tag_id, name, TName_Viewing{}, nullptr));
    return TObject_Ptr<T>(::new (arena->Allocate(sizeof(T), alignof(T)))
                              T(tag_id, name, TName_Viewing{}, arena));
}
}  // namespace detail

/// An element without an end tag, a comment or free text. Free text (id 1)
/// gives the characters of its text token as Text.
class TSimple_Tag_Object final : public THtml_Object {
public:
    TSimple_Tag_Object(TTag_Id tag_id, std::string_view name) : THtml_Object(tag_id, name) {}
    /// Refers to its name; made in `arena` unless that is null. An object
    /// made in an arena must be owned by a TObject_Ptr: make it with
    /// Create_Viewing_Html_Object, Viewing_Text or Spanning_Text.
    TSimple_Tag_Object(TTag_Id tag_id, std::string_view name, TName_Viewing viewing, TArena* arena)
        : THtml_Object(tag_id, name, viewing, arena) {}
    TSimple_Tag_Object(TTag_Id tag_id, std::string_view name, std::string text);
    /// Free text that refers to `text` instead of holding a copy: the text
    /// must stay where it is, unchanged, for as long as the object lives. A
    /// loaded page's lines outlive its tree, so most of a page's text is
    /// never copied. Made in `arena` unless that is null.
    static TObject_Ptr<TSimple_Tag_Object> Viewing_Text(std::string_view text, TArena* arena = nullptr) {
        auto object = detail::Make_Viewing_Object<TSimple_Tag_Object>(arena, Tag_Text, std::string_view());
        object->Text_View = text;
        return object;
    }
    /// Free text that runs over several of `lines`, from `start` to `finish`.
    /// Its characters, with the line breaks between them, are put together
    /// only when Text is first asked for (hardly any page text ever is); the
    /// lines must stay unchanged for as long as the object lives. Made in
    /// `arena` unless that is null.
    static TObject_Ptr<TSimple_Tag_Object> Spanning_Text(const TExtended_String_List& lines,
                                                         TText_Position start, TText_Position finish,
                                                         TArena* arena = nullptr);

    /// The text. Text spanning lines is put together on the first call, so
    /// calls on one object must not overlap (as with any change to it).
    std::string_view Text() const {
        if (Source != nullptr) Put_Text_Together();
        return Text_View;
    }
    void Set_Text(std::string text) {
        Source = nullptr;
        Text_Content = std::move(text);
        Text_View = Text_Content;
    }

    TSimple_Tag_Object* As_Simple() override { return this; }
    const TSimple_Tag_Object* As_Simple() const override { return this; }

private:
    void Put_Text_Together() const;

    /// The text when the object holds its own.
    mutable std::string Text_Content;
    mutable std::string_view Text_View;
    /// The lines spanning text is still to be taken from, or null.
    mutable const TExtended_String_List* Source = nullptr;
    TText_Position Source_Start;
    TText_Position Source_Finish;
};

/// An element that takes an end tag; Children are the objects that stand
/// directly inside it.
class TCompound_Tag_Object final : public THtml_Object {
public:
    TCompound_Tag_Object(TTag_Id tag_id, std::string_view name) : THtml_Object(tag_id, name) {}
    /// Refers to its name; made in `arena` unless that is null, as for
    /// TSimple_Tag_Object.
    TCompound_Tag_Object(TTag_Id tag_id, std::string_view name, TName_Viewing viewing, TArena* arena)
        : THtml_Object(tag_id, name, viewing, arena), Child_List(arena) {}

    THtml_Object_List& Children() { return Child_List; }
    const THtml_Object_List& Children() const { return Child_List; }

    TCompound_Tag_Object* As_Compound() override { return this; }
    const TCompound_Tag_Object* As_Compound() const override { return this; }

private:
    THtml_Object_List Child_List;
};

/// A new element object: compound when the element's end-tag rule is not
/// None, simple otherwise (free text, comments and ids past the table
/// included). Tag_Id and Name are taken from the arguments.
inline std::unique_ptr<THtml_Object> Create_Html_Object(TTag_Id tag_id, std::string_view name) {
    if (End_Tag_Rule_Of(tag_id) == TEnd_Tag_Rule::None)
        return std::make_unique<TSimple_Tag_Object>(tag_id, name);
    return std::make_unique<TCompound_Tag_Object>(tag_id, name);
}

/// Create_Html_Object for a name that refers to text outliving the object
/// (the page's lines, or a name its token list keeps), which is not copied.
/// Made in `arena` unless that is null: the object must then be gone before
/// the arena is released.
inline THtml_Object_Ptr Create_Viewing_Html_Object(TTag_Id tag_id, std::string_view name,
                                                   TArena* arena = nullptr) {
    if (End_Tag_Rule_Of(tag_id) == TEnd_Tag_Rule::None)
        return detail::Make_Viewing_Object<TSimple_Tag_Object>(arena, tag_id, name);
    return detail::Make_Viewing_Object<TCompound_Tag_Object>(arena, tag_id, name);
}

}  // namespace brindle
