// Letter case of the names HTML is written in: element and attribute names
// are ASCII, so only "a" to "z" change; other bytes are kept as they are
// rather than guessed at.
#pragma once

#include <string>
#include <string_view>

namespace brindle {

/// Appends `name` to `text` with its ASCII letters in upper case.
inline void Append_Upper(std::string& text, std::string_view name) {
    for (char c : name) text.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
}

}  // namespace brindle
