/*
 * Writes JSON as the calls arrive, keeping only an item count for each open container and a flag
 * for a key awaiting its value. Key, Value and Begin first go through Next_Item, which places
 * commas, line breaks and indents. Each End needs a matching Begin, as it pops that container's
 * count.
 */
#include "check/json_stream.h"

#include <string>

namespace brindle {
namespace {

constexpr std::size_t Indent_Step = 2;

std::string Dump(const nlohmann::json& value) {
    return value.dump(static_cast<int>(Indent_Step), ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void TJson_Stream::Indent(std::size_t depth) { Out << std::string(depth * Indent_Step, ' '); }

void TJson_Stream::Next_Item() {
    if (After_Key) {
        After_Key = false;
        return;
    }
    if (Counts.empty()) return;
    Out << (Counts.back() == 0 ? "\n" : ",\n");
    ++Counts.back();
    Indent(Counts.size());
}

void TJson_Stream::Key(std::string_view key) {
    Next_Item();
    Out << Dump(nlohmann::json(key)) << ": ";
    After_Key = true;
}

void TJson_Stream::Value(const nlohmann::json& value) {
    Next_Item();
    // A value dumped on its own starts at the left margin: its inner lines
    // move in by the depth it stands at.
    const std::string text = Dump(value);
    // With one container open, a member dumped with 2 spaces ends up with 4.
    const std::string margin(Counts.size() * Indent_Step, ' ');
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        Out.write(text.data() + from, static_cast<std::streamsize>(end + 1 - from)) << margin;
    Out.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
}

void TJson_Stream::Begin(char bracket) {
    Next_Item();
    Out << bracket;
    Counts.push_back(0);
}

void TJson_Stream::End(char bracket) {
    const std::size_t count = Counts.back();
    Counts.pop_back();
    // An empty container closes on its own line, as {} or [].
    if (count > 0) {
        Out << '\n';
        Indent(Counts.size());
    }
    Out << bracket;
}

}  // namespace brindle
