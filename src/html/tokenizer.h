// The tokenizer: splits the lines of a page into start tags, end tags,
// comments and runs of text, pairs every end tag with the latest waiting start
// tag of its element, then closes elements whose end tag was left out and
// gives the end-tag hints. Unknown tags and stray end tags are logged into the
// page's log; bad HTML is never an exception.
//
// It works on raw characters: no character references are decoded and
// attributes are not read (the element checks read them later). The page loader
// appends one blank to every line before tokenizing, so that a line end ends a
// tag name.
#pragma once

#include <cstdint>

#include "core/extended_string_list.h"
#include "html/lexer_findings.h"
#include "html/token.h"

namespace brindle {

/// True when the quote at `quote`, inside a tag, opens a quoted stretch: the
/// last character before it that is not a blank is "=", so the quote begins
/// an attribute's value. Anywhere else in a tag, outside quotes, a quote is
/// an ordinary character (browsers read `<p>x <= "y"` so); inside a quoted
/// stretch only its own closing quote counts. This decides only where a tag
/// ends; the attribute scan then reads the tag's text by its own rules, which
/// log such a quote as an unexpected character.
bool Opens_Quoted_Value(const TExtended_String_List& lines, TText_Position quote);

/// How the lexer's walks pass over the text: Fast skips, a line at a time,
/// the characters that cannot change anything in the present state, and
/// reads whole attributes of the common shapes at once; Each_Character hands
/// every character to its handler. The two give the same result on every
/// text; the tests and a fuzz target compare them.
enum class TLexer_Walk : std::uint8_t { Fast, Each_Character };

/// The tokens of lines, in text order, fully paired. Findings go to findings.
TToken_List Tokenize(const TExtended_String_List& lines, TLexer_Findings& findings,
                     TLexer_Walk walk = TLexer_Walk::Fast);

}  // namespace brindle
