// Conventions for this file: the walk examines every character once, in text
// order. A handler may change the mode, start a new current token or close the
// current one; closing appends the token to the list and pairs it. The current
// token is built apart from the list, so a tag broken inside a script can be
// dropped without leaving a hole: every appended token's index is its position.
#include "html/tokenizer.h"

#include <array>
#include <string>

#include "core/stack.h"
#include "html/element_table.h"
#include "html/tag_pairing.h"
#include "inspection/html_error_log.h"

namespace brindle {

namespace {

enum class TLexer_Mode : std::uint8_t { None, In_Tag, In_Comment, In_Text };

class TTokenizer {
public:
    TTokenizer(const TExtended_String_List& lines, THTML_Error_Log& log) : Lines(lines), Log(log) {}

    TToken_List Run();

private:
    void On_Less_Than();
    void On_Greater_Than();
    void On_Exclamation_Mark();
    void On_Hyphen();
    void On_Blank();
    void On_Other();

    void Read_Tag_Name();
    void Close_Current(TText_Position finish);
    bool Quoted() const { return In_Double_Quote || In_Single_Quote; }

    const TExtended_String_List& Lines;
    THTML_Error_Log& Log;
    TToken_List Tokens;

    TText_Position P;
    TLexer_Mode Mode = TLexer_Mode::None;
    TToken Current{TToken_Type::Text, TText_Position{}, 0};
    bool Open = false;
    bool In_Double_Quote = false;
    bool In_Single_Quote = false;
    bool In_Script = false;
    std::array<TStack, Tag_Id_Count> Stacks;
};

TToken_List TTokenizer::Run() {
    if (Lines.Count() == 0 || Lines.First_Position().Line < 0) return std::move(Tokens);
    P = Lines.First_Position();
    const TText_Position last = Lines.Last_Position();
    for (;;) {
        switch (Lines.Char_At(P)) {
            case '<': On_Less_Than(); break;
            case '>': On_Greater_Than(); break;
            case '!': On_Exclamation_Mark(); break;
            case '-': On_Hyphen(); break;
            case ' ':
            case '\t': On_Blank(); break;
            case '"': In_Double_Quote = !In_Double_Quote; break;
            case '\'':
                if (Mode == TLexer_Mode::In_Tag && !In_Double_Quote) In_Single_Quote = !In_Single_Quote;
                break;
            default: On_Other(); break;
        }
        if (P == last) {
            if (Open) Close_Current(P);
            break;
        }
        Lines.Next_Position(P);
    }
    Close_Optional_End_Tags(Tokens);
    if (Log.Inspect()) Log_End_Tag_Hints(Tokens, Log, Lines);
    return std::move(Tokens);
}

void TTokenizer::On_Less_Than() {
    if (Quoted() || Mode == TLexer_Mode::In_Comment) return;
    if (Mode == TLexer_Mode::In_Tag) {
        // The tag so far was never ended: it reads as text, except inside a
        // script, where "a < b" is dropped.
        if (!In_Script) {
            Current.Set_Type(TToken_Type::Text);
            Close_Current(Lines.Position_Before(P));
        }
    } else if (Mode == TLexer_Mode::In_Text) {
        Close_Current(Lines.Position_Before(P));
    }
    Current = TToken(TToken_Type::Start_Tag, P, Tokens.Count());
    if (Lines.Char_At(Lines.Position_After(P)) == '/') Current.Set_Type(TToken_Type::End_Tag);
    Mode = TLexer_Mode::In_Tag;
    Open = true;
}

void TTokenizer::On_Greater_Than() {
    if (Quoted() || Mode != TLexer_Mode::In_Tag) return;
    if (Current.Name().empty()) Read_Tag_Name();
    Close_Current(P);
    Mode = TLexer_Mode::None;
    Open = false;
}

void TTokenizer::On_Exclamation_Mark() {
    // seen "<!": a comment when "--" follows at once
    if (Mode != TLexer_Mode::In_Tag || !(Lines.Position_Before(P) == Current.Start)) return;
    if (Lines.Substring_Of_Length(Lines.Position_After(P), 2) == "--") {
        Current.Set_Type(TToken_Type::Comment);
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
    if (Mode != TLexer_Mode::In_Tag || !Current.Name().empty()) return;
    Read_Tag_Name();
    Current.Mark_Attributes();
}

void TTokenizer::On_Other() {
    if (Mode != TLexer_Mode::None || Quoted()) return;
    Mode = TLexer_Mode::In_Text;
    Current = TToken(TToken_Type::Text, P, Tokens.Count());
    Open = true;
}

void TTokenizer::Read_Tag_Name() {
    TText_Position from = Lines.Position_After(Current.Start);
    if (Current.Token_Type() == TToken_Type::End_Tag) from = Lines.Position_After(from);
    const TText_Position to = Lines.Position_Before(P);
    Current.Set_Name(Lines.Substring(from, to));
    if (Current.Tag_Id() == Tag_Unknown)
        Log.Log_Kind_At(TInspection_Kind::Unrecognized_Tag, Lines.Locate(from), Lines.Locate(to),
                        "<" + Current.Name() + ">");
}

void TTokenizer::Close_Current(TText_Position finish) {
    Current.Set_End(finish);
    const TToken_Type type = Current.Token_Type();
    const TTag_Id id = Current.Tag_Id();
    const std::int32_t index = Current.Index();
    Tokens.Append(std::move(Current));
    Current = TToken(TToken_Type::Text, TText_Position{}, Tokens.Count());

    if (End_Tag_Rule_Of(id) == TEnd_Tag_Rule::None) return;
    TStack& stack = Stacks[id];
    if (type == TToken_Type::Start_Tag) {
        stack.Push(index);
        if (id == Tag_Script) In_Script = true;
    } else if (type == TToken_Type::End_Tag) {
        TToken& end_tag = Tokens.Item(index);
        if (stack.Is_Empty()) {
            Log.Log_Kind_At(TInspection_Kind::Close_Without_Open, Lines.Locate(end_tag.Start),
                            Lines.Locate(end_tag.Finish), "</" + end_tag.Name() + ">");
            return;
        }
        TToken::Pair(Tokens.Item(stack.Pop()), end_tag);
        if (id == Tag_Script) In_Script = false;
    }
}

}  // namespace

TToken_List Tokenize(const TExtended_String_List& lines, THTML_Error_Log& log) {
    return TTokenizer(lines, log).Run();
}

}  // namespace brindle
