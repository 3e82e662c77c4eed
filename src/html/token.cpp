/*
 * Carries out the less common token operations: linking and unlinking tags, and storing the ends
 * and names that do not fit in a token. Set_End and Set_Name in the header handle the usual case
 * in the token itself and pass the rest to Set_Far_End and Keep_Name. These put an entry under the
 * token's index in a sorted vector and set a flag, which Finish and Name test before they look the
 * entry up. Flag and entry must change together, since the lookups rely on an entry being there.
 */
#include "html/token.h"

#include <algorithm>

namespace brindle {

namespace {

/// The entry of index in entries sorted by index, or end. Tokens are finished
/// and named in order, so the one asked for is most often the last.
template <typename TEntries>
auto Find_Entry(TEntries& entries, std::int32_t index) {
    // Checking the last entry first spares the binary search in the common case. With entries for
    // 4 and 9, asking for 9 ends here; asking for 7 makes lower_bound stop at 9, whose index
    // differs, so the result is end.
    if (!entries.empty() && entries.back().Index == index) return entries.end() - 1;
    const auto at = std::lower_bound(entries.begin(), entries.end(), index,
                                     [](const auto& entry, std::int32_t i) { return entry.Index < i; });
    return at != entries.end() && at->Index == index ? at : entries.end();
}

/// Where an entry of index goes in entries sorted by index: most often at the end.
template <typename TEntries>
auto Place_For(TEntries& entries, std::int32_t index) {
    // Inserting here keeps the order Find_Entry needs: with entries for 4 and 9, index 7 goes
    // before 9 and index 12 at the end.
    if (entries.empty() || entries.back().Index < index) return entries.end();
    return std::lower_bound(entries.begin(), entries.end(), index,
                            [](const auto& entry, std::int32_t i) { return entry.Index < i; });
}

}  // namespace

// The partner still links to this token until it is unpaired itself. The content flag goes too,
// because a paired start tag's content end is computed from Link.
void TToken::Unpair() {
    if (!Is_Paired()) throw EInvalid_Usage("Attempt to unpair an unpaired Tag");
    Link = -1;
    Bits &= static_cast<std::uint8_t>(~(Paired_Flag | Content_Flag));
}

void TToken::Set_Content(std::int32_t last) {
    if (Token_Type() != TToken_Type::Start_Tag) throw ECannot_Have_Content("Token is not a Start Tag");
    // Link holds either the partner or the content end, so storing a range in a paired tag would
    // lose its partner.
    if (Is_Paired()) throw ECannot_Have_Content("Token is paired");
    Bits |= Content_Flag;
    Link = last;
}

std::int32_t TToken::Get_Pair_Index() const {
    if (!Is_Paired()) throw EInvalid_Usage("Tag not paired");
    return Link;
}

std::int32_t TToken::Get_Content_End() const {
    if (!Has_Content()) throw EInvalid_Usage("Tag has no content");
    return Content_End();
}

void TToken_List::Remove_Last() {
    assert(!Tokens.empty() && "no token to remove");
    const std::int32_t index = Count() - 1;
    // Both drops come before pop_back, as Drop_Kept_Name still reaches the token through Item. An
    // entry left behind would sit under the index that the next Add gives out again.
    if (Tokens.back().Has(TToken::Kept_Name_Flag)) Drop_Kept_Name(index);
    if (Tokens.back().Has(TToken::Far_End_Flag)) Drop_Far_End(index);
    Tokens.pop_back();
}

void TToken_List::Clear() {
    Tokens.clear();
    Kept.reset();
}

TText_Position TToken_List::Kept_Finish(std::int32_t index) const {
    assert(Kept && "a far end is kept");
    const auto at = Find_Entry(Kept->Far_Ends, index);
    assert(at != Kept->Far_Ends.end() && "a far end is kept");
    return at->Finish;
}

void TToken_List::Set_Far_End(std::int32_t index, TText_Position finish) {
    TToken& token = Item(index);
    const std::int32_t distance = finish.Column - token.Start.Column;
    // The largest distance a token can hold is 65534, because 65535 is No_End. A start at column 5
    // and a finish at column 12 of the same line give 7.
    if (finish.Line == token.Start.Line && distance >= 0 && distance < TToken::No_End) {
        // It fits again.
        Drop_Far_End(index);
        token.Bits &= static_cast<std::uint8_t>(~TToken::Far_End_Flag);
        token.End_Distance = static_cast<std::uint16_t>(distance);
        return;
    }
    if (token.Has(TToken::Far_End_Flag)) {
        Find_Entry(Kept->Far_Ends, index)->Finish = finish;
        return;
    }
    std::vector<TFar_End>& far_ends = Aside().Far_Ends;
    far_ends.insert(Place_For(far_ends, index), {index, finish});
    token.Bits |= TToken::Far_End_Flag;
    // Finish tests the flag before the distance, so No_End is not taken for an unset end here.
    token.End_Distance = TToken::No_End;
}

void TToken_List::Drop_Far_End(std::int32_t index) {
    if (!Kept) return;
    const auto at = Find_Entry(Kept->Far_Ends, index);
    if (at != Kept->Far_Ends.end()) Kept->Far_Ends.erase(at);
}

std::string_view TToken_List::Kept_Name(std::int32_t index) const {
    assert(Kept && "a name is kept");
    const auto at = Find_Entry(Kept->Names, index);
    assert(at != Kept->Names.end() && "a name is kept");
    return std::string_view(Kept->Name_Text).substr(at->Offset, at->Size);
}

// Text that is not at the end of Name_Text stays there, so the offsets of the other names remain
// right. With names of 3 and 4 characters kept in that order, dropping the second cuts the text
// from 7 to 3, while dropping the first leaves it at 7.
void TToken_List::Drop_Kept_Name(std::int32_t index) {
    Item(index).Bits &= static_cast<std::uint8_t>(~TToken::Kept_Name_Flag);
    if (!Kept) return;
    std::vector<TKept_Name>& names = Kept->Names;
    const auto at = Find_Entry(names, index);
    if (at == names.end()) return;
    // The text of the last name kept goes with it.
    if (at->Offset + at->Size == Kept->Name_Text.size()) Kept->Name_Text.resize(at->Offset);
    names.erase(at);
}

void TToken_List::Keep_Name(std::int32_t index, std::string_view name, TTag_Id id) {
    TToken& token = Item(index);
    // Copied before the text may grow: name may be a view of a kept name.
    const std::string copy(name);
    if (token.Has(TToken::Kept_Name_Flag)) Drop_Kept_Name(index);
    token.Tag = id;
    if (copy.empty()) return;
    // Set_Name also comes here when an earlier name was kept, so the new one may still be readable
    // from the lines. The test compares addresses and therefore needs name, not copy.
    if (id >= First_Element_Id && Is_In_Place(token, name, id)) return;
    TKept_Aside& kept = Aside();
    // The offset is the text's size before the append below: with 7 characters already kept, a
    // name of 3 gets offset 7 and size 3.
    kept.Names.insert(Place_For(kept.Names, index), {index, static_cast<std::uint32_t>(kept.Name_Text.size()),
                                                     static_cast<std::uint32_t>(copy.size())});
    kept.Name_Text += copy;
    token.Bits |= TToken::Kept_Name_Flag;
}

// Either tag may come first in the call. All checks precede the first write, which is what leaves
// both tokens unchanged on failure.
void TToken_List::Pair(std::int32_t start_index, std::int32_t other_index) {
    TToken& start = Item(start_index);
    TToken& other = Item(other_index);
    // Only element ids are compared, so two tags of unknown elements, both with id 0, match
    // whatever their names.
    if (other.Tag != start.Tag) throw EBad_Pairing("Token Type pairing mismatch");
    const TToken_Type type = start.Token_Type();
    if (type == TToken_Type::Comment || type == TToken_Type::Text)
        throw EBad_Pairing("Token Type cannot be paired");
    const TToken_Type opposite =
        type == TToken_Type::Start_Tag ? TToken_Type::End_Tag : TToken_Type::Start_Tag;
    if (other.Token_Type() != opposite) throw EBad_Pairing("Token Type pairing mismatch");
    if (start.Is_Paired() || other.Is_Paired()) throw EAlready_Paired("Attempt to re-pair Tokens");

    // This overwrites a waiting link held in the same field, so a caller that needs the next
    // waiting tag must read Waiting_Link first. Pairing a start tag at 3 with an end tag at 7
    // stores 7, and Content_End gives 6; with the end tag at 4 it gives 3, the empty range.
    start.Link = other_index;
    other.Link = start_index;
    // The start tag's content runs up to the token before its partner.
    if (other.Token_Type() == TToken_Type::End_Tag) {
        start.Bits |= TToken::Paired_Flag | TToken::Content_Flag;
        other.Bits |= TToken::Paired_Flag;
    } else {
        start.Bits |= TToken::Paired_Flag;
        other.Bits |= TToken::Paired_Flag | TToken::Content_Flag;
    }
}

// Set_Waiting_Link calls this because Link already holds a partner or a content end, which a
// waiting link would overwrite.
void TToken_List::Throw_Cannot_Wait() {
    throw EInvalid_Usage("A paired Tag or one with content cannot wait");
}

}  // namespace brindle
