// Helpers for the lexer tests: a page's text goes through the real lines (with
// the blank the page loader appends to every line), tokenizer and log, and the
// results are written as short strings that a table of cases can compare.
#pragma once

#include <string>
#include <vector>

#include "core/extended_string_list.h"
#include "html/token.h"
#include "html/tokenizer.h"
#include "inspection/html_error_log.h"

namespace brindle::test {

inline TInspection_Settings Lexer_Settings(bool inspect = true) {
    TInspection_Settings settings;
    settings.Inspect = inspect;
    settings.Log_Settings.Level_Switches = {true, true, true, true, false, false, false, false};
    settings.Log_Settings.Message_Limit = 1000;
    settings.Log_Settings.Repeat_Hints = true;
    return settings;
}

inline TExtended_String_List Loaded_Lines(std::string_view text) {
    TExtended_String_List lines = TExtended_String_List::From_Text(text);
    for (std::int32_t i = 0; i < lines.Count(); ++i) lines.Append_To_Line(i, " ");
    return lines;
}

/// The token at index as "S P 0..2 pair=3 end=2": kind letter, name, first
/// and last position, and the pairing fields that are set.
inline std::string Describe(const TToken_List& tokens, std::int32_t index) {
    static constexpr const char* Kinds[] = {"S", "E", "C", "T"};
    const TToken& token = tokens.Item(index);
    const TText_Position finish = tokens.Finish(index);
    std::string text = Kinds[static_cast<int>(token.Token_Type())];
    if (!tokens.Name(index).empty()) text.append(" ").append(tokens.Name(index));
    text += " " + std::to_string(token.Start.Line) + ":" + std::to_string(token.Start.Column) + ".." +
            std::to_string(finish.Line) + ":" + std::to_string(finish.Column);
    if (token.Is_Paired()) text += " pair=" + std::to_string(token.Pair_Index());
    if (token.Has_Content()) text += " end=" + std::to_string(token.Content_End());
    return text;
}

/// One logged message as "[line:col-line:col] text", or the text alone when it
/// has no location.
inline std::string Describe(const TLogged_Message& message) {
    const TLocated_Logged_Message* located = message.As_Located();
    if (located == nullptr) return message.Text;
    return "[" + std::to_string(located->Start.Line) + ":" + std::to_string(located->Start.Column) + "-" +
           std::to_string(located->Finish.Line) + ":" + std::to_string(located->Finish.Column) + "] " +
           message.Text;
}

struct TLexed_Page {
    TExtended_String_List Lines;
    THTML_Error_Log Log;
    TToken_List Tokens;

    explicit TLexed_Page(std::string_view text, bool inspect = true)
        : Lines(Loaded_Lines(text)), Log(Lexer_Settings(inspect)), Tokens(Tokenize(Lines, Log)) {}

    std::vector<std::string> Token_Rows() const {
        std::vector<std::string> rows;
        for (std::int32_t i = 0; i < Tokens.Count(); ++i) rows.push_back(Describe(Tokens, i));
        return rows;
    }
    std::vector<std::string> Log_Rows() const {
        std::vector<std::string> rows;
        for (const auto& message : Log.Messages()) rows.push_back(Describe(*message));
        return rows;
    }
};

}  // namespace brindle::test
