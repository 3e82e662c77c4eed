#include "html/token.h"

namespace brindle {

namespace {

/// The element id every token of a kind without a name carries; tags are
/// unknown (0) until named.
TTag_Id Kind_Tag_Id(TToken_Type type) {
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

std::string_view Trim_Spaces(std::string_view text) {
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && text[first] == ' ') ++first;
    while (end > first && text[end - 1] == ' ') --end;
    return text.substr(first, end - first);
}

}  // namespace

TToken::TToken(TToken_Type type, TText_Position start, std::int32_t index) : TSubstring_Bounds(start) {
    Fields.Index = index;
    Fields.Token_Type = type;
    Fields.Tag_Id = Kind_Tag_Id(type);
}

void TToken::Set_Name(std::string_view text) {
    Fields.Name = Trim_Spaces(text);
    Fields.Tag_Id = Tag_Id_Of(Fields.Name);
}

void TToken::Set_Type(TToken_Type type) {
    Fields.Token_Type = type;
    if (type == TToken_Type::Comment || type == TToken_Type::Text) {
        Fields.Name = {};
        Fields.Tag_Id = Kind_Tag_Id(type);
    }
}

void TToken::Mark_Attributes() {
    if (Fields.Token_Type == TToken_Type::Start_Tag) Fields.Has_Attributes = true;
}

void TToken::Pair(TToken& start, TToken& other) {
    if (other.Fields.Tag_Id != start.Fields.Tag_Id) throw EBad_Pairing("Token Type pairing mismatch");
    const TToken_Type type = start.Fields.Token_Type;
    if (type == TToken_Type::Comment || type == TToken_Type::Text)
        throw EBad_Pairing("Token Type cannot be paired");
    const TToken_Type opposite =
        type == TToken_Type::Start_Tag ? TToken_Type::End_Tag : TToken_Type::Start_Tag;
    if (other.Fields.Token_Type != opposite) throw EBad_Pairing("Token Type pairing mismatch");
    if (start.Fields.Is_Paired || other.Fields.Is_Paired) throw EAlready_Paired("Attempt to re-pair Tokens");

    start.Fields.Pair_Index = other.Fields.Index;
    start.Fields.Is_Paired = true;
    other.Fields.Pair_Index = start.Fields.Index;
    other.Fields.Is_Paired = true;
    // Set_Content cannot fail here: the receiver is known to be the start tag.
    if (other.Fields.Token_Type == TToken_Type::End_Tag)
        start.Set_Content(other.Fields.Index - 1);
    else
        other.Set_Content(start.Fields.Index - 1);
}

void TToken::Unpair() {
    if (!Fields.Is_Paired) throw EInvalid_Usage("Attempt to unpair an unpaired Tag");
    Fields.Pair_Index = -1;
    Fields.Is_Paired = false;
    Fields.Has_Content = false;
    Fields.Content_End = -1;
}

void TToken::Set_Content(std::int32_t last) {
    if (Fields.Token_Type != TToken_Type::Start_Tag) throw ECannot_Have_Content("Token is not a Start Tag");
    Fields.Has_Content = true;
    Fields.Content_End = last;
}

std::int32_t TToken::Get_Pair_Index() const {
    if (!Fields.Is_Paired) throw EInvalid_Usage("Tag not paired");
    return Fields.Pair_Index;
}

std::int32_t TToken::Get_Content_End() const {
    if (!Fields.Has_Content) throw EInvalid_Usage("Tag has no content");
    return Fields.Content_End;
}

void TToken_List::Append(TToken&& token) {
    if (token.Index() != Count())
        throw EInvalid_Usage("token index " + std::to_string(token.Index()) + " does not match its place " +
                             std::to_string(Count()) + " in the list");
    Tokens.push_back(std::move(token));
}

}  // namespace brindle
