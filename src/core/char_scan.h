// Scans of a run of bytes for the first one that matters: one byte or either
// of two with memchr, a set of bytes with a table. The tokenizer, the
// attribute scan and the path rules pass over the bytes that change nothing
// with these. Trimming the spaces around a name or a link text is here too.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace brindle {

/// The bytes a scan stops at.
using TChar_Table = std::array<bool, 256>;

/// A table that stops at the bytes of `chars`, or, when `listed` is false, at
/// every byte but those.
constexpr TChar_Table Char_Table(std::string_view chars, bool listed = true) {
    TChar_Table table{};
    table.fill(!listed);
    for (char c : chars) table[static_cast<unsigned char>(c)] = listed;
    return table;
}

/// `text` without its leading and trailing space characters (code 32 only).
constexpr std::string_view Trim_Spaces(std::string_view text) {
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && text[first] == ' ') ++first;
    while (end > first && text[end - 1] == ' ') --end;
    return text.substr(first, end - first);
}

/// The first c in [from, stop), or stop.
inline const char* Find_One(const char* from, const char* stop, char c) {
    const auto* found = static_cast<const char*>(std::memchr(from, c, static_cast<std::size_t>(stop - from)));
    return found != nullptr ? found : stop;
}

/// The first of a or b in [from, stop), or stop.
inline const char* Find_Either(const char* from, const char* stop, char a, char b) {
    return Find_One(from, Find_One(from, stop, a), b);
}

/// The first byte in [from, stop) that the table stops at, or stop.
inline const char* Find_Listed(const char* from, const char* stop, const TChar_Table& table) {
    while (from < stop && !table[static_cast<unsigned char>(*from)]) ++from;
    return from;
}

}  // namespace brindle
