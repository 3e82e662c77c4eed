// A JSON document written as it is made, piece by piece, in the layout of
// nlohmann::json's dump with an indent of two: a writer that never holds more
// than the value in hand, so that the report of a large site takes no more
// memory than its text. Values in hand are nlohmann::json values, dumped in
// place; text that is not valid UTF-8 has each bad byte replaced by U+FFFD.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>
#include <vector>

namespace brindle {

class TJson_Stream {
public:
    explicit TJson_Stream(std::ostream& out) : Out(out) {}

    /// Opens an object or an array: as the document, as the value of the key
    /// just written, or as the next element of the array that is open.
    void Begin_Object() { Begin('{'); }
    void Begin_Array() { Begin('['); }
    /// Closes what the last Begin opened.
    void End_Object() { End('}'); }
    void End_Array() { End(']'); }
    /// Writes the key of the next member of the object that is open.
    void Key(std::string_view key);
    /// Writes a whole value: the document, the value of the key just written,
    /// or the next element of the array that is open.
    void Value(const nlohmann::json& value);

private:
    void Begin(char bracket);
    void End(char bracket);
    /// Starts the next member or element of the open container (after a key,
    /// the value goes on the key's line).
    void Next_Item();
    void Indent(std::size_t depth);

    std::ostream& Out;
    /// The members or elements written so far in each open container.
    std::vector<std::size_t> Counts;
    bool After_Key = false;
};

}  // namespace brindle
