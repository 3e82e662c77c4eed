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
    if (start.Is_Paired() || other.Is_Paired()) throw EAlready_Paired("Attempt to re-pair Tokens");

    start.Fields.Link = other.Fields.Index;
    other.Fields.Link = start.Fields.Index;
    // The start tag's content runs up to the token before its partner.
    if (other.Fields.Token_Type == TToken_Type::End_Tag) {
        start.Fields.Flags |= Paired_Flag | Content_Flag;
        other.Fields.Flags |= Paired_Flag;
    } else {
        start.Fields.Flags |= Paired_Flag;
        other.Fields.Flags |= Paired_Flag | Content_Flag;
    }
}

void TToken::Unpair() {
    if (!Is_Paired()) throw EInvalid_Usage("Attempt to unpair an unpaired Tag");
    Fields.Link = -1;
    Fields.Flags &= static_cast<std::uint8_t>(~(Paired_Flag | Content_Flag));
}

void TToken::Set_Content(std::int32_t last) {
    if (Fields.Token_Type != TToken_Type::Start_Tag) throw ECannot_Have_Content("Token is not a Start Tag");
    if (Is_Paired()) throw ECannot_Have_Content("Token is paired");
    Fields.Flags |= Content_Flag;
    Fields.Link = last;
}

std::int32_t TToken::Get_Pair_Index() const {
    if (!Is_Paired()) throw EInvalid_Usage("Tag not paired");
    return Fields.Link;
}

std::int32_t TToken::Get_Content_End() const {
    if (!Has_Content()) throw EInvalid_Usage("Tag has no content");
    return Content_End();
}

void TToken_List::Append(TToken&& token) {
    if (token.Index() != Count())
        throw EInvalid_Usage("token index " + std::to_string(token.Index()) + " does not match its place " +
                             std::to_string(Count()) + " in the list");
    Tokens.push_back(std::move(token));
}

}  // namespace brindle
