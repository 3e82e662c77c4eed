// Positions in a page's text. A position names a character by its line
// (counted from 0) and its column (counted from 1); a location adds the
// character's offset in the file, where every line end counts two characters
// whatever the file used.
#pragma once

#include <cstdint>
#include <string>

namespace brindle {

/// A character position; (-1, -1) means that no position is set.
struct TText_Position {
    std::int32_t Line = -1;
    std::int32_t Column = -1;

    friend constexpr bool operator==(const TText_Position&, const TText_Position&) = default;
};

/// A position as shown to users and stored with logged messages.
struct TText_Location {
    std::int32_t Line = -1;
    std::int32_t Column = -1;
    std::int32_t Offset = -1;

    friend constexpr bool operator==(const TText_Location&, const TText_Location&) = default;
};

/// Sets the position to (-1, -1).
constexpr void Clear_Position(TText_Position& position) { position = TText_Position{}; }

/// True when line and column are both equal.
constexpr bool Positions_Equal(const TText_Position& a, const TText_Position& b) { return a == b; }

/// True when a comes before b in the text.
constexpr bool Position_Less(const TText_Position& a, const TText_Position& b) {
    return a.Line < b.Line || (a.Line == b.Line && a.Column < b.Column);
}

/// "[Row:L,Col:C]" with the row counted from 1 and the column as stored.
std::string Position_Text(const TText_Position& position);

}  // namespace brindle
