// Tokens: the lexical items of an HTML page (start tags, end tags, comments
// and runs of text), each located by its first and last character, and the
// list that holds a page's tokens in text order. A token also carries its
// pairing: the partner of a start or end tag and how far a start tag's content
// reaches. The operations here guard those fields; the tokenizer fills the
// list and the pairing passes link the tags.
//
// A page holds a token for every few bytes of its text, so a token is 16
// bytes: its first character, one link, its element, its kind and flags, and
// its last character as a distance along its first line. What does not fit
// (a last character on another line or far along, a name that is not where a
// tag's name usually stands) the list keeps aside, and the list gives the
// token's place, name and last character: Name(index), Finish(index).
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/char_scan.h"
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

class TToken_List;

/// One lexical item, made by TToken_List::Add. Start is its first character
/// (for a tag, the "<"); its last character and its name are the list's to
/// give. Every other field changes only through the operations below or the
/// list's, each of which checks its rule before changing anything.
class TToken {
public:
    /// A token of the given type at start, unnamed, unpaired and unfinished.
    /// Text tokens get element id 1 and comments id 2; tags get 0 until named.
    TToken(TToken_Type type, TText_Position start)
        : Start(start), Tag(Kind_Tag_Id(type)), Bits(static_cast<std::uint8_t>(type)) {}

    /// The first character.
    TText_Position Start;

    TToken_Type Token_Type() const { return static_cast<TToken_Type>(Bits & Kind_Mask); }
    /// Element of a tag (0 while unknown or unnamed); 1 for text, 2 for a comment.
    TTag_Id Tag_Id() const { return Tag; }
    /// The tag has a name that is not empty (a known element, or an unknown
    /// name the list keeps).
    bool Is_Named() const { return Tag >= First_Element_Id || Has(Kept_Name_Flag); }
    /// The name of a start tag was ended by a blank, so attributes may follow.
    bool Has_Attributes() const { return Has(Attributes_Flag); }
    /// Index of the partner token; -1 while unpaired.
    std::int32_t Pair_Index() const { return Is_Paired() ? Link : -1; }
    bool Is_Paired() const { return Has(Paired_Flag); }
    /// A content range is recorded (start tags only).
    bool Has_Content() const { return Has(Content_Flag); }
    /// Index of the last token of the content; the start tag's own index when
    /// the content is empty, -1 while there is none. A paired start tag's
    /// content ends before its partner.
    std::int32_t Content_End() const {
        if (!Has_Content()) return -1;
        return Is_Paired() ? Link - 1 : Link;
    }

    /// Records that attributes may follow the name; only start tags take it.
    void Mark_Attributes() {
        if (Token_Type() == TToken_Type::Start_Tag) Bits |= Attributes_Flag;
    }

    /// Removes this token's partner link and content range. Only this token
    /// changes. Throws EInvalid_Usage when it has no partner.
    void Unpair();

    /// Records the content range of a start tag: the tokens after it up to
    /// last. Throws ECannot_Have_Content for any other kind of token, and for
    /// a paired start tag, whose content always ends before its partner.
    void Set_Content(std::int32_t last);

    /// Pair_Index(); throws EInvalid_Usage "Tag not paired" when unpaired.
    std::int32_t Get_Pair_Index() const;

    /// Content_End(); throws EInvalid_Usage "Tag has no content" when none.
    std::int32_t Get_Content_End() const;

    /// The same fields; what the list keeps aside for a token (a far end, a
    /// name) is not compared, only that it keeps something.
    friend bool operator==(const TToken&, const TToken&) = default;

private:
    friend class TToken_List;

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

    static constexpr std::uint8_t Kind_Mask = 3;
    static constexpr std::uint8_t Attributes_Flag = 4;
    static constexpr std::uint8_t Paired_Flag = 8;
    static constexpr std::uint8_t Content_Flag = 16;
    /// The last character is kept by the list.
    static constexpr std::uint8_t Far_End_Flag = 32;
    /// The name is kept by the list.
    static constexpr std::uint8_t Kept_Name_Flag = 64;
    bool Has(std::uint8_t flag) const { return (Bits & flag) != 0; }

    /// End_Distance of a token whose last character is not set.
    static constexpr std::uint16_t No_End = 0xFFFF;

    /// The partner when paired, else the last token of the content, else -1.
    /// While the tokenizer holds a start tag waiting for its end tag, the next
    /// waiting start tag of the same element.
    std::int32_t Link = -1;
    TTag_Id Tag;
    /// The kind (Kind_Mask) and the flags.
    std::uint8_t Bits;
    /// The last character's column minus Start's, on Start's line, unless
    /// Far_End_Flag says the list keeps it or it is No_End.
    std::uint16_t End_Distance = No_End;
};

static_assert(sizeof(TToken) == 16, "a page holds a token for every few bytes: keep it small");

/// The tokens of one page in text order, with what does not fit in them.
///
/// A list made for lines (as Tokenize makes it) reads the names of tags back
/// from those lines: the lines must stay where they are, with the text they
/// had when the list was made, for as long as names are asked for; moving
/// the list keeps it reading the same lines. A page holds both as members and
/// drops them together. A list made without lines keeps every name itself.
///
/// Tokens are held by value, so a reference from Item or Add is valid only
/// until the next token is added: keep indices, not references, across Add.
/// A name is valid until the list next changes.
class TToken_List {
public:
    TToken_List() = default;
    explicit TToken_List(const TExtended_String_List& lines) : Lines(&lines) {}
    TToken_List(const TToken_List&) = delete;
    TToken_List& operator=(const TToken_List&) = delete;
    TToken_List(TToken_List&&) noexcept = default;
    TToken_List& operator=(TToken_List&&) noexcept = default;

    /// Makes room for `count` tokens in all, so that a list of known size is
    /// not grown (and, while growing, held twice) again and again.
    void Reserve(std::int32_t count) { Tokens.reserve(static_cast<std::size_t>(count)); }

    /// Creates a token at the end of the list; its index is Count() - 1.
    TToken& Add(TToken_Type type, TText_Position start) { return Tokens.emplace_back(type, start); }

    /// Drops the last token, with what the list kept for it; the list must
    /// not be empty.
    void Remove_Last();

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
    /// Releases every token and everything kept for them; the lines stay.
    void Clear();

    // Range-for over the tokens in order.
    auto begin() { return Tokens.begin(); }
    auto end() { return Tokens.end(); }
    auto begin() const { return Tokens.begin(); }
    auto end() const { return Tokens.end(); }

    /// The last character of the token at index; (-1, -1) until set.
    TText_Position Finish(std::int32_t index) const {
        const TToken& token = Item(index);
        if (!token.Has(TToken::Far_End_Flag)) {
            if (token.End_Distance == TToken::No_End) return {};
            return {token.Start.Line, token.Start.Column + token.End_Distance};
        }
        return Kept_Finish(index);
    }
    /// The first and last character of the token at index.
    TSubstring_Bounds Bounds(std::int32_t index) const {
        TSubstring_Bounds bounds(Item(index).Start);
        bounds.Set_End(Finish(index));
        return bounds;
    }
    /// Sets the last character of the token at index.
    void Set_End(std::int32_t index, TText_Position finish) {
        TToken& token = Item(index);
        const std::int32_t distance = finish.Column - token.Start.Column;
        if (finish.Line == token.Start.Line && distance >= 0 && distance < TToken::No_End &&
            !token.Has(TToken::Far_End_Flag)) {
            token.End_Distance = static_cast<std::uint16_t>(distance);
            return;
        }
        Set_Far_End(index, finish);
    }

    /// The tag name of the token at index as written (letter case kept),
    /// without surrounding spaces; empty for text, comments and unnamed tags.
    std::string_view Name(std::int32_t index) const {
        const TToken& token = Item(index);
        if (token.Has(TToken::Kept_Name_Flag)) return Kept_Name(index);
        if (token.Tag < First_Element_Id) return {};
        // Named in place: the element's name, right after "<" or "</".
        const std::string_view line = Lines->Line(token.Start.Line);
        return line.substr(Name_Column(token), Tag_Name_Of(token.Tag).size());
    }
    /// Names the tag at index: text with leading and trailing spaces removed,
    /// and the element id found for it. A name that stands where a tag's name
    /// usually does (a view of the list's lines right after the "<" or "</"
    /// on the token's line, naming a known element) is read back from there
    /// when asked for; any other is copied and kept.
    void Set_Name(std::int32_t index, std::string_view text) {
        const std::string_view name = Trim_Spaces(text);
        const TTag_Id id = Tag_Id_Of(name);
        TToken& token = Item(index);
        if (id >= First_Element_Id && !token.Has(TToken::Kept_Name_Flag) && Is_In_Place(token, name, id)) {
            token.Tag = id;
            return;
        }
        Keep_Name(index, name, id);
    }

    /// Changes the kind of the token at index. Comments and text lose their
    /// name and take element id 2 and 1; the tag kinds change nothing else.
    void Set_Type(std::int32_t index, TToken_Type type) {
        TToken& token = Item(index);
        if (token.Has(TToken::Kept_Name_Flag) && (type == TToken_Type::Comment || type == TToken_Type::Text))
            Drop_Kept_Name(index);
        token.Bits =
            static_cast<std::uint8_t>((token.Bits & ~TToken::Kind_Mask) | static_cast<std::uint8_t>(type));
        if (type == TToken_Type::Comment || type == TToken_Type::Text) token.Tag = TToken::Kind_Tag_Id(type);
    }

    /// Links the tokens at start, the token already waiting, and other, the
    /// token that closes it, and gives whichever is the start tag the content
    /// up to the token before the end tag. Throws EBad_Pairing when the
    /// elements differ, when start is a comment or text, or when other is not
    /// of the opposite tag kind; EAlready_Paired when either has a partner. A
    /// failed Pair changes neither token.
    void Pair(std::int32_t start, std::int32_t other);

    /// The link field of a token that is neither paired nor given content:
    /// the tokenizer threads the start tags that wait for their end tag
    /// through it. Set_Waiting_Link throws EInvalid_Usage on a token that is
    /// paired or has content.
    std::int32_t Waiting_Link(std::int32_t index) const { return Item(index).Link; }
    void Set_Waiting_Link(std::int32_t index, std::int32_t link) {
        TToken& token = Item(index);
        if (token.Is_Paired() || token.Has_Content()) Throw_Cannot_Wait();
        token.Link = link;
    }

    /// How many last characters and names the list keeps aside.
    std::size_t Far_End_Count() const { return Kept ? Kept->Far_Ends.size() : 0; }
    std::size_t Kept_Name_Count() const { return Kept ? Kept->Names.size() : 0; }

private:
    struct TFar_End {
        std::int32_t Index;
        TText_Position Finish;
    };
    struct TKept_Name {
        std::int32_t Index;
        std::uint32_t Offset;  ///< in Name_Text
        std::uint32_t Size;
    };

    /// The column, from 0, where a tag named in place has its name.
    static std::size_t Name_Column(const TToken& token) {
        return static_cast<std::size_t>(token.Start.Column) - 1 +
               (token.Token_Type() == TToken_Type::End_Tag ? 2 : 1);
    }

    /// name, naming element id, is a view of the lines right where the
    /// token's name is read back from.
    bool Is_In_Place(const TToken& token, std::string_view name, TTag_Id id) const {
        const TToken_Type type = token.Token_Type();
        if (Lines == nullptr || (type != TToken_Type::Start_Tag && type != TToken_Type::End_Tag) ||
            token.Start.Column < 1 || token.Start.Line < 0 || token.Start.Line >= Lines->Count() ||
            name.size() != Tag_Name_Of(id).size())
            return false;
        const std::string_view line = Lines->Line(token.Start.Line);
        const std::size_t column = Name_Column(token);
        return column + name.size() <= line.size() && name.data() == line.data() + column;
    }

    /// Set_Name for a name that is kept: name trimmed, id its element.
    void Keep_Name(std::int32_t index, std::string_view name, TTag_Id id);
    [[noreturn]] static void Throw_Cannot_Wait();
    TText_Position Kept_Finish(std::int32_t index) const;
    void Set_Far_End(std::int32_t index, TText_Position finish);
    std::string_view Kept_Name(std::int32_t index) const;
    void Drop_Kept_Name(std::int32_t index);
    void Drop_Far_End(std::int32_t index);

    std::vector<TToken> Tokens;
    /// The lines names are read back from; none for a list made without them.
    const TExtended_String_List* Lines = nullptr;
    /// What the list keeps aside, made when first needed: a page keeps its
    /// (empty) list once unloaded, so the list itself is kept small.
    struct TKept_Aside {
        /// The last characters that do not fit in their token, by index.
        std::vector<TFar_End> Far_Ends;
        /// The names that are not read back from the lines, by index, and their text.
        std::vector<TKept_Name> Names;
        std::string Name_Text;
    };
    TKept_Aside& Aside() {
        if (!Kept) Kept = std::make_unique<TKept_Aside>();
        return *Kept;
    }
    std::unique_ptr<TKept_Aside> Kept;
};

}  // namespace brindle
