// Test support: the lexer's fast walks against its walks one character at a
// time. The fast walks pass over runs of characters that their tables say can
// change nothing, and read common attribute shapes whole; walking every
// character through its handler is the plain reference. Both must give the
// same tokens, elements, attributes and messages on every text. Used by a
// randomized test and by a fuzz target.
#pragma once

#include <cstddef>
#include <exception>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "html/html_object.h"
#include "html/lexer_test_support.h"
#include "html/tokenizer.h"
#include "inspection/tag_checks.h"

namespace brindle::test {

/// Everything one walk of a text produces, written as comparable rows.
inline std::vector<std::string> Lexer_Walk_Rows(const TExtended_String_List& lines, TLexer_Walk walk) {
    const TInspection_Settings settings = Lexer_Settings(true);
    THTML_Error_Log log(settings);
    const TToken_List tokens = Tokenize(lines, log, walk);
    std::vector<std::string> rows;
    for (std::int32_t i = 0; i < tokens.Count(); ++i) rows.push_back(Describe(tokens, i));

    // Every start tag's attributes, as the page walk scans them.
    const std::string path = "/nonexistent-brindle-folder/page.html";
    TURL_List links;
    TAnchor_List anchors;
    TPage_Analysis analysis{lines, log, links, anchors, path, settings};
    for (std::int32_t i = 0; i < tokens.Count(); ++i) {
        const TToken& token = tokens.Item(i);
        if (token.Token_Type() != TToken_Type::Start_Tag || !token.Has_Attributes()) continue;
        THtml_Object element(token.Tag_Id(), tokens.Name(i));
        Parse_Attributes(analysis, element, token.Start, tokens.Finish(i), walk);
        std::string row = "element " + std::string(element.Name());
        for (const TTag_Attribute_Value& attribute : element.Attributes())
            row.append(" ").append(attribute.Name()).append("=[").append(attribute.Value()).append("]");
        rows.push_back(std::move(row));
    }
    for (const auto& message : log.Messages()) rows.push_back("log " + Describe(*message));
    return rows;
}

/// Empty when both walks of text agree; otherwise the first row on which
/// they differ, with the text.
inline std::string Lexer_Walk_Difference(std::string_view text) {
    TExtended_String_List lines;
    try {
        lines = Loaded_Lines(text);
    } catch (const std::exception&) {
        return {};  // a text the loader refuses (nothing but line ends) is never walked
    }
    const std::vector<std::string> fast = Lexer_Walk_Rows(lines, TLexer_Walk::Fast);
    const std::vector<std::string> slow = Lexer_Walk_Rows(lines, TLexer_Walk::Each_Character);
    if (fast == slow) return {};
    std::size_t i = 0;
    while (i < fast.size() && i < slow.size() && fast[i] == slow[i]) ++i;
    const auto row = [i](const std::vector<std::string>& rows) {
        return i < rows.size() ? rows[i] : std::string("(none)");
    };
    return "row " + std::to_string(i) + ": fast \"" + row(fast) + "\", each character \"" + row(slow) +
           "\" in text \"" + std::string(text) + "\"";
}

/// A random text made of the pieces that matter to the lexer: tag and
/// comment openings, quotes, blanks, line ends of every kind, "=", script
/// tags, element names and plain words.
inline std::string Random_Lexer_Text(std::mt19937& random, std::size_t pieces) {
    static constexpr std::string_view Pieces[] = {
        "<",     ">",      "</",    "<!--",   "-->",       "--",       "-",         "!",       "\"",
        "'",     " ",      "\t",    "\n",     "\r",        "\r\n",     "=",         "= ",      "=\"",
        "='",    "a",      "P",     "B",      "IMG",       "A HREF",   " SRC",      " ALT",    "x.html",
        "word",  "<P>",    "</P>",  "<B>",    "<SCRIPT>",  "</SCRIPT>", "</script>", "<TABLE>", "<TD",
        "<!DOCTYPE HTML>", " < ",   "<=",     "\"x\"",     "'y'",      "#",         "&amp;",   "\xC3\xA9",
    };
    std::uniform_int_distribution<std::size_t> pick(0, std::size(Pieces) - 1);
    std::string text;
    for (std::size_t i = 0; i < pieces; ++i) text += Pieces[pick(random)];
    return text;
}

}  // namespace brindle::test
