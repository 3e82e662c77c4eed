#include "html/token.h"

namespace brindle {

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
