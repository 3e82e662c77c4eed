// Conventions for this file: the walk examines every character once, in text
// order. A handler may change the mode, start a new current token or close the
// current one; closing ends the token and pairs it. The current token is made
// in place as the last of the list; a tag broken inside a script is taken off
// again, so every token's index is its position.
//
// Most characters do nothing in the mode the walk is in (the letters of a run
// of text, say). The walk passes over those a line at a time, with memchr or a
// table, and hands only the others to their handler; the sets below must hold
// every character whose handler can do anything in that mode.
#include "html/tokenizer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/char_scan.h"
#include "html/element_table.h"
#include "html/tag_pairing.h"

namespace brindle {

namespace {

enum class TLexer_Mode : std::uint8_t { None, In_Tag, In_Comment, In_Text };

/// In a tag: quotes, blanks (while the name is read), "!", "<" and ">".
constexpr TChar_Table Tag_Characters = Char_Table("<>! \t\"'", true);
/// In a tag once it is named, outside quotes: a blank no longer ends the name,
/// and "!" counts only right after the "<".
constexpr TChar_Table Named_Tag_Characters = Char_Table("<>\"'", true);
/// Between tokens and outside quotes, everything but these starts a token or
/// toggles a quote.
constexpr TChar_Table Between_Characters = Char_Table(">!- \t'", false);

class TTokenizer {
public:
    TTokenizer(const TExtended_String_List& lines, TLexer_Findings& findings, TLexer_Walk walk)
        : Lines(lines), Findings(findings), Skipping(walk == TLexer_Walk::Fast), Tokens(lines) {
        Waiting.fill(-1);
    }

    TToken_List Run();

private:
    // The walk's two steps are made inline in it: they run for every
    // character that matters, and as calls they cost a tenth of the walk.
    [[gnu::always_inline]] void Dispatch(char c);
    /// The first column from `column` to `end` of line whose character may do
    /// something in the present state, or end + 1.
    [[gnu::always_inline]] std::int32_t Next_Candidate(std::string_view line, std::int32_t column,
                                                       std::int32_t end) const;

    void On_Less_Than();
    void On_Greater_Than();
    void On_Exclamation_Mark();
    void On_Hyphen();
    void On_Blank();
    void On_Double_Quote();
    void On_Single_Quote();
    void On_Other();

    void Read_Tag_Name();
    /// The "<" at P begins a SCRIPT end tag.
    bool Is_Script_End_Tag() const;
    void Close_Current(TText_Position finish);
    bool Quoted() const { return In_Double_Quote || In_Single_Quote; }
    /// The token being read, while one is open: always the last of the list.
    TToken& Current() { return Tokens.Last(); }
    const TToken& Current() const { return Tokens.Last(); }
    std::int32_t Current_Index() const { return Tokens.Count() - 1; }
    /// Puts the start tag at index on top of its element's waiting tags.
    void Push_Waiting(TTag_Id id, std::int32_t index);
    /// Takes the top start tag off its element's waiting tags, its link
    /// restored; -1 when none waits.
    std::int32_t Pop_Waiting(TTag_Id id);
    /// Restores the link of every start tag still waiting.
    void Release_Waiting();

    const TExtended_String_List& Lines;
    TLexer_Findings& Findings;
    /// The walk passes over characters that can change nothing.
    const bool Skipping;
    TToken_List Tokens;

    TText_Position P;
    TLexer_Mode Mode = TLexer_Mode::None;
    bool Open = false;
    bool In_Double_Quote = false;
    bool In_Single_Quote = false;
    bool In_Script = false;
    /// Per element, the latest start tag that waits for its end tag, or -1.
    /// The start tags waiting for one element are threaded through their
    /// link field, each naming the one that waited before it: a waiting start
    /// tag has neither partner nor content yet, so the waiting costs nothing
    /// per tag.
    std::array<std::int32_t, Tag_Id_Count> Waiting;
};

/// A page of at least this many bytes counts its tags before it is tokenized.
constexpr std::size_t Counted_Page_Size = 1024 * 1024;

/// Room for the tokens of a large page, so that the list is not grown by
/// doubling, which holds up to three times its tokens while it moves them:
/// there is a tag for every "<" at most, and a run of text before each tag
/// and after the last.
void Reserve_For(const TExtended_String_List& lines, TToken_List& tokens) {
    std::size_t size = 0;
    for (std::int32_t i = 0; i < lines.Count(); ++i) size += static_cast<std::size_t>(lines.Line_Length(i));
    if (size < Counted_Page_Size) return;
    std::size_t tags = 0;
    for (std::int32_t i = 0; i < lines.Count(); ++i) {
        const std::string_view line = lines.Line(i);
        const char* at = line.data();
        const char* const end = at + line.size();
        while ((at = static_cast<const char*>(std::memchr(at, '<', static_cast<std::size_t>(end - at)))) !=
               nullptr) {
            ++tags;
            ++at;
        }
    }
    tokens.Reserve(static_cast<std::int32_t>(std::min<std::size_t>(2 * tags + 1, INT32_MAX)));
}

TToken_List TTokenizer::Run() {
    if (Lines.Count() == 0 || Lines.First_Position().Line < 0) return std::move(Tokens);
    Reserve_For(Lines, Tokens);
    const TText_Position last = Lines.Last_Position();
    TText_Position p = Lines.First_Position();
    for (;;) {
        const std::int32_t length = Lines.Line_Length(p.Line);
        if (p.Column >= 1 && p.Column <= length) {
            const std::string_view line = Lines.Line(p.Line);
            const std::int32_t end = p.Line == last.Line ? std::min(last.Column, length) : length;
            std::int32_t column = Next_Candidate(line, p.Column, end);
            // The candidates of this line, one after another, for as long as
            // their handlers leave P on it before its end.
            while (column <= end) {
                P = {p.Line, column};
                Dispatch(line[static_cast<std::size_t>(column) - 1]);
                if (P.Line != p.Line || P.Column >= end || P == last) break;
                column = Next_Candidate(line, P.Column + 1, end);
            }
            if (column > end) {
                // Nothing more on this line can do anything.
                if (p.Line >= last.Line) {
                    P = last;
                    break;
                }
                P = {p.Line, end};
                const TText_Position next = Lines.Position_After(P);
                if (next == P) break;
                p = next;
                continue;
            }
        } else {
            // Only a first position whose line was emptied after loading names no character.
            P = p;
            Dispatch(Lines.Char_At(P));
        }
        if (P == last) break;
        const TText_Position next = Lines.Position_After(P);
        if (next == P) break;
        p = next;
    }
    if (Open) Close_Current(P);
    Release_Waiting();
    Close_Optional_End_Tags(Tokens);
    if (Findings.Inspect()) Find_End_Tag_Hints(Tokens, Findings, Lines);
    return std::move(Tokens);
}

inline void TTokenizer::Dispatch(char c) {
    switch (c) {
        case '<': On_Less_Than(); break;
        case '>': On_Greater_Than(); break;
        case '!': On_Exclamation_Mark(); break;
        case '-': On_Hyphen(); break;
        case ' ':
        case '\t': On_Blank(); break;
        case '"': On_Double_Quote(); break;
        case '\'': On_Single_Quote(); break;
        default: On_Other(); break;
    }
}

inline std::int32_t TTokenizer::Next_Candidate(std::string_view line, std::int32_t column,
                                               std::int32_t end) const {
    if (!Skipping) return column;
    const char* const text = line.data();
    const char* const stop = text + end;
    const char* from = text + column - 1;
    switch (Mode) {
        case TLexer_Mode::In_Tag:
            if (!Current().Is_Named()) {
                from = Find_Listed(from, stop, Tag_Characters);
            } else if (In_Double_Quote) {
                // a named tag inside double quotes: only a double quote ends
                // them, or in a script its end tag
                from = In_Script ? Find_Either(from, stop, '"', '<') : Find_One(from, stop, '"');
            } else if (In_Single_Quote) {
                // likewise a single quote, or in a script its end tag
                from = In_Script ? Find_Either(from, stop, '\'', '<') : Find_One(from, stop, '\'');
            } else {
                from = Find_Listed(from, stop, Named_Tag_Characters);
            }
            break;
        case TLexer_Mode::In_Text:
            // seen text: only "<" ends it; in a script a double quote toggles
            from = In_Script ? Find_Either(from, stop, '<', '"') : Find_One(from, stop, '<');
            break;
        case TLexer_Mode::In_Comment:
            // seen "<!--": only "--" ends it
            from = Find_One(from, stop, '-');
            break;
        case TLexer_Mode::None:
            if (Quoted()) {
                // quoted between the tokens of a script: a double quote, or its end tag
                from = Find_Either(from, stop, '"', '<');
            } else {
                from = Find_Listed(from, stop, Between_Characters);
            }
            break;
    }
    return static_cast<std::int32_t>(from - text) + 1;
}

void TTokenizer::On_Less_Than() {
    if (Mode == TLexer_Mode::In_Comment) return;
    if (Quoted()) {
        // One odd quote in a script must not swallow the rest of the page:
        // the script's end tag ends it, quoted or not.
        if (!In_Script || !Is_Script_End_Tag()) return;
        In_Double_Quote = false;
        In_Single_Quote = false;
    }
    if (Mode == TLexer_Mode::In_Tag) {
        // The tag so far was never ended: it reads as text, except inside a
        // script, where "a < b" is dropped.
        if (!In_Script) {
            Tokens.Set_Type(Current_Index(), TToken_Type::Text);
            Close_Current(Lines.Position_Before(P));
        } else {
            Tokens.Remove_Last();
        }
    } else if (Mode == TLexer_Mode::In_Text) {
        Close_Current(Lines.Position_Before(P));
    }
    Tokens.Add(TToken_Type::Start_Tag, P);
    if (Lines.Char_At(Lines.Position_After(P)) == '/') Tokens.Set_Type(Current_Index(), TToken_Type::End_Tag);
    Mode = TLexer_Mode::In_Tag;
    Open = true;
}

void TTokenizer::On_Greater_Than() {
    if (Quoted() || Mode != TLexer_Mode::In_Tag) return;
    if (!Current().Is_Named()) Read_Tag_Name();
    Close_Current(P);
    Mode = TLexer_Mode::None;
    Open = false;
}

void TTokenizer::On_Exclamation_Mark() {
    // seen "<!": a comment when "--" follows at once
    if (Mode != TLexer_Mode::In_Tag || !(Lines.Position_Before(P) == Current().Start)) return;
    if (Lines.Substring_Of_Length(Lines.Position_After(P), 2) == "--") {
        Tokens.Set_Type(Current_Index(), TToken_Type::Comment);
        Mode = TLexer_Mode::In_Comment;
        Open = true;
    }
}

void TTokenizer::On_Hyphen() {
    // in a comment: "--", then spaces or line ends, then ">" end it
    if (Mode != TLexer_Mode::In_Comment) return;
    if (Lines.Substring_Of_Length(P, 2) != "--") return;
    TText_Position after = P;
    Lines.Advance(after, 2);
    const TFound_Char found = Lines.Skip_Blanks(after, Lines.Last_Position());
    if (!found.Found || found.Char != '>') return;
    P = found.At;
    Close_Current(P);
    Open = false;
    Mode = TLexer_Mode::None;
}

void TTokenizer::On_Blank() {
    // a blank ends the tag name; more may follow the name inside the tag
    if (Mode != TLexer_Mode::In_Tag || Current().Is_Named()) return;
    Read_Tag_Name();
    Current().Mark_Attributes();
}

void TTokenizer::On_Double_Quote() {
    // Quotes count inside tags and in the text of a script (where they keep
    // "a < b" in a string from starting a tag); in other text and in
    // comments a double quote is a character like any other.
    if (Mode == TLexer_Mode::In_Tag) {
        if (In_Double_Quote)
            In_Double_Quote = false;
        else if (!In_Single_Quote && Opens_Quoted_Value(Lines, P))
            In_Double_Quote = true;
    } else if (In_Script && Mode != TLexer_Mode::In_Comment) {
        In_Double_Quote = !In_Double_Quote;
    } else {
        On_Other();
    }
}

void TTokenizer::On_Single_Quote() {
    // Single quotes count only inside tags.
    if (Mode != TLexer_Mode::In_Tag) return;
    if (In_Single_Quote)
        In_Single_Quote = false;
    else if (!In_Double_Quote && Opens_Quoted_Value(Lines, P))
        In_Single_Quote = true;
}

void TTokenizer::On_Other() {
    if (Mode != TLexer_Mode::None || Quoted()) return;
    Mode = TLexer_Mode::In_Text;
    Tokens.Add(TToken_Type::Text, P);
    Open = true;
}

void TTokenizer::Read_Tag_Name() {
    const std::int32_t index = Current_Index();
    const TToken& tag = Current();
    const std::int32_t skip = tag.Token_Type() == TToken_Type::End_Tag ? 2 : 1;
    TText_Position from;
    TText_Position to;
    if (tag.Start.Line == P.Line) {
        // Nearly every tag name lies on the line of its "<" and its end; the
        // "/" of an end tag stands before P there, so the name is the columns
        // between the two.
        from = {P.Line, tag.Start.Column + skip};
        to = {P.Line, P.Column - 1};
    } else {
        from = Lines.Position_After(tag.Start);
        if (skip == 2) from = Lines.Position_After(from);
        to = Lines.Position_Before(P);
    }
    // A name within one line is a view of it, which the list reads back
    // from there when it stands in place; any other it keeps.
    if (const std::optional<std::string_view> name = Lines.Substring_View(from, to))
        Tokens.Set_Name(index, *name);
    else
        Tokens.Set_Name(index, Lines.Substring(from, to));
    if (Current().Tag_Id() == Tag_Unknown)
        Findings.Found_At(TLexer_Finding::Unrecognized_Tag, Lines.Locate(from), Lines.Locate(to),
                          std::string("<").append(Tokens.Name(index)).append(">"));
}

bool TTokenizer::Is_Script_End_Tag() const {
    // "</", the six letters of the name, then what ends a name: a blank or
    // ">" (a line end reads as the blank the loader appended).
    const std::string text = Lines.Substring_Of_Length(P, 9);
    if (text.size() != 9 || text[1] != '/' || Tag_Id_Of(std::string_view(text).substr(2, 6)) != Tag_Script)
        return false;
    return text[8] == ' ' || text[8] == '\t' || text[8] == '>';
}

void TTokenizer::Close_Current(TText_Position finish) {
    const std::int32_t index = Current_Index();
    Tokens.Set_End(index, finish);
    const TToken& current = Current();
    const TToken_Type type = current.Token_Type();
    const TTag_Id id = current.Tag_Id();

    if (End_Tag_Rule_Of(id) == TEnd_Tag_Rule::None) return;
    if (type == TToken_Type::Start_Tag) {
        Push_Waiting(id, index);
        if (id == Tag_Script) In_Script = true;
    } else if (type == TToken_Type::End_Tag) {
        const std::int32_t start = Pop_Waiting(id);
        if (start < 0) {
            Findings.Found_At(TLexer_Finding::Close_Without_Open, Lines.Locate(current.Start),
                              Lines.Locate(finish), std::string("</").append(Tokens.Name(index)).append(">"));
            return;
        }
        Tokens.Pair(start, index);
        if (id == Tag_Script) In_Script = false;
    }
}

void TTokenizer::Push_Waiting(TTag_Id id, std::int32_t index) {
    Tokens.Set_Waiting_Link(index, Waiting[id]);
    Waiting[id] = index;
}

std::int32_t TTokenizer::Pop_Waiting(TTag_Id id) {
    const std::int32_t index = Waiting[id];
    if (index < 0) return -1;
    Waiting[id] = Tokens.Waiting_Link(index);
    Tokens.Set_Waiting_Link(index, -1);
    return index;
}

void TTokenizer::Release_Waiting() {
    for (std::size_t id = 0; id < Tag_Id_Count; ++id)
        while (Pop_Waiting(static_cast<TTag_Id>(id)) >= 0) {
        }
}

}  // namespace

bool Opens_Quoted_Value(const TExtended_String_List& lines, TText_Position quote) {
    // Back over the blanks before the quote; line ends read as the blank the
    // loader appended.
    TText_Position p = quote;
    for (;;) {
        const TText_Position before = p;
        lines.Previous_Position(p);
        if (p == before) return false;
        const char c = lines.Char_At(p);
        if (c != ' ' && c != '\t') return c == '=';
    }
}

TToken_List Tokenize(const TExtended_String_List& lines, TLexer_Findings& findings, TLexer_Walk walk) {
    return TTokenizer(lines, findings, walk).Run();
}

}  // namespace brindle
