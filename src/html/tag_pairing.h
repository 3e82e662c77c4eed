// Closing of elements whose end tag may be left out, and the hints about end
// tags. The tokenizer has already paired every end tag with the latest waiting
// start tag of its element; what is left here decides where the content of the
// remaining start tags ends:
//   paired             the range runs through its end tag;
//   implicitly closed  not paired, but Content_End says where it ends;
//   open               neither; a missing required end tag is reported later.
#pragma once

#include "core/extended_string_list.h"
#include "html/element_table.h"
#include "html/lexer_findings.h"
#include "html/token.h"

namespace brindle {

/// True when token ends an element of id whose end tag was left out: a start
/// tag in the element's set of closing start tags, or an end tag in its set of
/// closing end tags. Only elements with an optional end tag have closers.
bool Closes(const TToken& token, TTag_Id id);

/// Gives every unpaired start tag with an optional end tag the range its
/// closers imply, then unpairs each P whose range holds a tag that should have
/// ended it earlier. Linear in the number of tokens.
void Close_Optional_End_Tags(TToken_List& tokens);

/// Finds the redundant-P hints (located on the P tag) and that end tags were
/// left out.
void Find_End_Tag_Hints(const TToken_List& tokens, TLexer_Findings& findings, const TExtended_String_List& lines);

}  // namespace brindle
