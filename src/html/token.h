// Tokens: the lexical items of an HTML page (start tags, end tags, comments
// and runs of text), each located by its first and last character, and the
// list that holds a page's tokens in text order. A token also carries its
// pairing: the partner of a start or end tag and how far a start tag's content
// reaches. The operations here guard those fields; the tokenizer fills the
// list and the pairing passes link the tags.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/exceptions.h"
#include "core/extended_string_list.h"
#include "core/text_position.h"
#include "html/element_table.h"

namespace brindle {

/// Raised by Pair when the two tokens do not match.
class EBad_Pairing : public EBrindle_Error {
public:
    using EBrindle_Error::EBrindle_Error;
};

/// Raised by Pair when either token already has a partner.
class EAlready_Paired : public EBrindle_Error {
public:
    using EBrindle_Error::EBrindle_Error;
};

/// Raised by Set_Content on a token that is not a start tag.
class ECannot_Have_Content : public EBrindle_Error {
public:
    using EBrindle_Error::EBrindle_Error;
};

/// Raised when a token is asked for a partner or a content range it lacks.
class EInvalid_Usage : public EBrindle_Error {
public:
    using EBrindle_Error::EBrindle_Error;
};

/// The kind of a token.
enum class TToken_Type : std::uint8_t {
    Start_Tag,  ///< "<" name, maybe attributes, ">"
    End_Tag,    ///< "</" name ">"
    Comment,    ///< "<!--" up to "--" and ">"
    Text,       ///< a run of text between tags
};

/// One lexical item. Start and Finish are its first and last character (for
/// a tag, the "<" and the ">"). Every field changes only through the
/// operations below, each of which checks its rule before changing anything.
class TToken : public TSubstring_Bounds {
public:
    /// A token of the given type at start, unnamed and unpaired. Text tokens
    /// get element id 1 and comments id 2; tags get 0 until named.
    TToken(TToken_Type type, TText_Position start, std::int32_t index) : TSubstring_Bounds(start) {
        Fields.Index = index;
        Fields.Token_Type = type;
        Fields.Tag_Id = Kind_Tag_Id(type);
    }

    /// Place of the token in its list, from 0.
    std::int32_t Index() const { return Fields.Index; }
    TToken_Type Token_Type() const { return Fields.Token_Type; }
    /// Element of a tag (0 while unknown or unnamed); 1 for text, 2 for a comment.
    TTag_Id Tag_Id() const { return Fields.Tag_Id; }
    /// The name of a start tag was ended by a blank, so attributes may follow.
    bool Has_Attributes() const { return Has(Attributes_Flag); }
    /// The tag name as written, without surrounding spaces; empty for text
    /// and comments.
    std::string_view Name() const { return {Fields.Name_Data, Fields.Name_Size}; }
    /// Index of the partner token; -1 while unpaired.
    std::int32_t Pair_Index() const { return Is_Paired() ? Fields.Link : -1; }
    bool Is_Paired() const { return Has(Paired_Flag); }
    /// A content range is recorded (start tags only).
    bool Has_Content() const { return Has(Content_Flag); }
    /// Index of the last token of the content; equal to Index() when the
    /// content is empty, -1 while there is none. A paired start tag's content
    /// ends before its partner.
    std::int32_t Content_End() const {
        if (!Has_Content()) return -1;
        return Is_Paired() ? Fields.Link - 1 : Fields.Link;
    }

    /// Names the tag: text with leading and trailing spaces removed, and the
    /// element id found for it. The name refers to `text` rather than copying
    /// it, so the text must stay where it is, unchanged, for as long as the
    /// token (or a copy of it) is used: the page's lines, a literal, or a name
    /// kept by the token's list (TToken_List::Keep).
    void Set_Name(std::string_view text) {
        const std::string_view name = Trim_Spaces(text);
        Fields.Name_Data = name.data();
        Fields.Name_Size = static_cast<std::uint32_t>(name.size());
        Fields.Tag_Id = Tag_Id_Of(name);
    }

    /// Changes the kind. Comments and text lose their name and take element
    /// id 2 and 1; the tag kinds change nothing else.
    void Set_Type(TToken_Type type) {
        Fields.Token_Type = type;
        if (type == TToken_Type::Comment || type == TToken_Type::Text) {
            Fields.Name_Data = nullptr;
            Fields.Name_Size = 0;
            Fields.Tag_Id = Kind_Tag_Id(type);
        }
    }

    /// Records that attributes may follow the name; only start tags take it.
    void Mark_Attributes() {
        if (Fields.Token_Type == TToken_Type::Start_Tag) Fields.Flags |= Attributes_Flag;
    }

    /// Links start, the token already waiting, with other, the token that
    /// closes it, and gives whichever is the start tag the content up to the
    /// token before the end tag. Throws EBad_Pairing when the elements differ,
    /// when start is a comment or text, or when other is not of the opposite
    /// tag kind; EAlready_Paired when either has a partner. A failed Pair
    /// changes neither token.
    static void Pair(TToken& start, TToken& other);

    /// Removes this token's partner link and content range. Only this token
    /// changes. Throws EInvalid_Usage when it has no partner.
    void Unpair();

    /// Records the content range of a start tag: tokens Index() + 1 to last.
    /// Throws ECannot_Have_Content for any other kind of token, and for a
    /// paired start tag, whose content always ends before its partner.
    void Set_Content(std::int32_t last);

    /// Pair_Index(); throws EInvalid_Usage "Tag not paired" when unpaired.
    std::int32_t Get_Pair_Index() const;

    /// Content_End(); throws EInvalid_Usage "Tag has no content" when none.
    std::int32_t Get_Content_End() const;

    friend bool operator==(const TToken& left, const TToken& right) {
        return static_cast<const TSubstring_Bounds&>(left) == static_cast<const TSubstring_Bounds&>(right) &&
               left.Fields.Index == right.Fields.Index && left.Fields.Token_Type == right.Fields.Token_Type &&
               left.Fields.Tag_Id == right.Fields.Tag_Id && left.Fields.Flags == right.Fields.Flags &&
               left.Fields.Link == right.Fields.Link && left.Name() == right.Name();
    }

private:
    // The operations a tokenizer makes on every token are inline.

    /// The element id every token of a kind without a name carries; tags are
    /// unknown (0) until named.
    static constexpr TTag_Id Kind_Tag_Id(TToken_Type type) {
        switch (type) {
            case TToken_Type::Text:
                return Tag_Text;
            case TToken_Type::Comment:
                return Tag_Comment;
            case TToken_Type::Start_Tag:
            case TToken_Type::End_Tag:
                return Tag_Unknown;
        }
        return Tag_Unknown;
    }

    static constexpr std::string_view Trim_Spaces(std::string_view text) {
        std::size_t first = 0;
        std::size_t end = text.size();
        while (first < end && text[first] == ' ') ++first;
        while (end > first && text[end - 1] == ' ') --end;
        return text.substr(first, end - first);
    }

    static constexpr std::uint8_t Attributes_Flag = 1;
    static constexpr std::uint8_t Paired_Flag = 2;
    static constexpr std::uint8_t Content_Flag = 4;
    bool Has(std::uint8_t flag) const { return (Fields.Flags & flag) != 0; }

    // A page holds a token for every few bytes, so the record is kept small:
    // the name as a pointer and a 32-bit size, and one index for the partner
    // and the end of the content (a paired start tag's content ends just
    // before its partner; an unpaired one has only the end of its content).
    struct TToken_Fields {
        const char* Name_Data = nullptr;
        std::uint32_t Name_Size = 0;
        std::int32_t Index = 0;
        /// The partner when paired, else the last token of the content, else -1.
        std::int32_t Link = -1;
        TToken_Type Token_Type = TToken_Type::Text;
        TTag_Id Tag_Id = Tag_Unknown;
        std::uint8_t Flags = 0;
    };
    TToken_Fields Fields;
};

// A page holds a token for every few bytes of its text.
static_assert(sizeof(TToken) <= 40, "a token is kept small");

/// The tokens of one page in text order; Item(t.Index()) is t for every token.
/// Tokens are held by value, so a reference from Item or Add is valid only
/// until the next token is added: keep indices, not references, across Add.
/// The list can be moved, not copied: its tokens may name themselves with
/// text the list keeps.
class TToken_List {
public:
    TToken_List() = default;
    TToken_List(const TToken_List&) = delete;
    TToken_List& operator=(const TToken_List&) = delete;
    TToken_List(TToken_List&&) noexcept = default;
    TToken_List& operator=(TToken_List&&) noexcept = default;

    /// Keeps `text` for as long as the list lives (moves included) and gives
    /// a view of the kept copy: the name of a tag that is not one piece of
    /// the page's text, such as one broken over lines.
    std::string_view Keep(std::string text) {
        return *Kept.emplace_back(std::make_unique<const std::string>(std::move(text)));
    }

    /// Makes room for `count` tokens in all, so that a list of known size is
    /// not grown (and, while growing, held twice) again and again.
    void Reserve(std::int32_t count) { Tokens.reserve(static_cast<std::size_t>(count)); }

    /// Creates a token at the end of the list, with Index() equal to its place.
    TToken& Add(TToken_Type type, TText_Position start) { return Tokens.emplace_back(type, start, Count()); }

    /// Drops the last token; the list must not be empty.
    void Remove_Last() {
        assert(!Tokens.empty() && "no token to remove");
        Tokens.pop_back();
    }

    /// Appends a token built elsewhere. Throws EInvalid_Usage unless its
    /// Index() is Count().
    void Append(TToken&& token);

    TToken& Item(std::int32_t index) {
        assert(static_cast<std::size_t>(index) < Tokens.size() && "index past the end of the token list");
        return Tokens[static_cast<std::size_t>(index)];
    }
    const TToken& Item(std::int32_t index) const {
        assert(static_cast<std::size_t>(index) < Tokens.size() && "index past the end of the token list");
        return Tokens[static_cast<std::size_t>(index)];
    }

    /// The last token; the list must not be empty.
    TToken& Last() {
        assert(!Tokens.empty() && "no last token");
        return Tokens.back();
    }
    const TToken& Last() const {
        assert(!Tokens.empty() && "no last token");
        return Tokens.back();
    }

    std::int32_t Count() const { return static_cast<std::int32_t>(Tokens.size()); }
    /// Releases every token.
    void Clear() {
        Tokens.clear();
        Kept.clear();
    }

    // Range-for over the tokens in order.
    auto begin() { return Tokens.begin(); }
    auto end() { return Tokens.end(); }
    auto begin() const { return Tokens.begin(); }
    auto end() const { return Tokens.end(); }

private:
    std::vector<TToken> Tokens;
    /// Texts kept for tokens to refer to, each where it was put.
    std::vector<std::unique_ptr<const std::string>> Kept;
};

}  // namespace brindle
