// What the tokenizer and the tag pairing find as they read a page, handed to
// whoever inspects the page. The lexer knows nothing of logs, levels or
// message texts: the page's log takes these findings and makes its messages
// of them.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/text_position.h"

namespace brindle {

enum class TLexer_Finding : std::uint8_t {
    Unrecognized_Tag,    ///< a tag name not in the element table; the subject is "<NAME>"
    Close_Without_Open,  ///< an end tag with no open element to close; the subject is "</NAME>"
    Redundant_P,         ///< P directly before a block or the end of a list item
    Optional_End_Tags,   ///< an optional end tag was left out (found for the page, at no place)
};

/// Takes the lexer's findings. Positions come located (offset included).
class TLexer_Findings {
public:
    /// Whether the page is inspected: the end-tag hints are looked for only then.
    virtual bool Inspect() const = 0;
    /// A finding from start to finish; the subject names what it is about.
    virtual void Found_At(TLexer_Finding finding, const TText_Location& start, const TText_Location& finish,
                          std::string_view subject = {}) = 0;
    /// A finding about the page as a whole.
    virtual void Found(TLexer_Finding finding) = 0;

protected:
    TLexer_Findings() = default;
    TLexer_Findings(const TLexer_Findings&) = default;
    TLexer_Findings& operator=(const TLexer_Findings&) = default;
    ~TLexer_Findings() = default;
};

}  // namespace brindle
