/*
 * Decides which findings about one page become messages, composes their texts, and keeps a
 * separate record of the page's broken links. A catalogue kind passes its level switch and the
 * one-hint rule first; a composed message skips both. Located messages then meet the limit through
 * Refuse before any text is built, and go through Log_Composed_At to the base log's Log_At. Broken
 * links are recorded ahead of these tests, so the record does not depend on what is logged. Reset
 * returns all of this state to that of a new page.
 */
#include "inspection/html_error_log.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/ascii_case.h"

namespace brindle {
namespace {

constexpr std::size_t Index_Of(TInspection_Kind kind) { return static_cast<std::size_t>(kind); }

std::string Quoted_Reference(std::string_view prefix, std::string_view reference) {
    std::string text(prefix);
    text.push_back('"');
    text.append(reference).push_back('"');
    return text;
}

}  // namespace

namespace {

// Rows for messages logged without a kind, which are told apart by level alone: system,
// informational and the rest.
constexpr std::size_t Unkinded_Count = 3;
using enum TMessage_Level;

// clang-format off
constexpr std::array<std::string_view, Inspection_Kind_Count> Catalogue_Names = {
    "unexpected-character", "bad-attribute-combination", "invalid-attribute-value", "unrecognized-tag",
    "close-without-open", "open-without-close", "unclosed-string", "outside-standards", "deprecated-tag",
    "image-without-alt", "image-without-size", "no-noframes", "redundant-p", "physical-elements",
    "larger-font", "optional-end-tags", "header-increments", "no-outbound-links", "anchor-white-space",
    "no-title", "meaningful-link-name", "absolute-file-url",
};

// The first six rows must stand in TComposed_Kind order and the last three in the order
// Kind_Index_Of counts on, since rows are found by position only. The level and the label are
// separate matters: a broken link has level Warning, so it is tallied as a warning, yet its label
// reads "Error". Both must match what the Log_ methods below pass.
constexpr std::array<TKind_Row, Composed_Kind_Count + Unkinded_Count> Other_Rows = {{
    {"url-not-found",          "URL Not Found",                                 Warning,       "Error"},
    {"anchor-not-found",       "Anchor name not found in page",                 Warning,       "Error"},
    {"browser-support",        "Tag will be ignored by older browsers",         Warning,       Browser_Severity},
    {"non-standard-enclosing", "Element enclosing another is non-standard HTML", Warning,      "Warning"},
    {"non-standard-attribute", "Attribute is non-standard HTML",                Warning,       "Warning"},
    {"download-time",          "Typical download time",                         Warning,       Time_Severity},
    {"page-not-read",          "The page could not be read or inspected",       System,        "SYSTEM"},
    {"messages-discarded",     "Further messages were discarded",               Informational, ""},
    {"other",                  "Other message",                                 Warning,       "Warning"},
}};
// clang-format on

using TKind_Table = std::array<TKind_Row, Inspection_Kind_Count + Composed_Kind_Count + Unkinded_Count>;

// Joins the two tables so that a row's index equals its kind code: 0 to 21 come from the
// catalogue, 22 to 27 from the composed kinds, and 28 to 30 are the rows without a code.
constexpr TKind_Table Make_Kind_Rows() {
    TKind_Table rows{};
    // Level and label are taken from the catalogue rather than written again, so only the names
    // need keeping in step with it. Row 9, for example, becomes "image-without-alt" with level
    // Hint and label "Style".
    for (std::size_t i = 0; i < Inspection_Kind_Count; ++i)
        rows[i] = {Catalogue_Names[i], Message_Catalogue[i].Text, Message_Catalogue[i].Level,
                   Level_Name(Message_Catalogue[i].Level)};
    for (std::size_t i = 0; i < Other_Rows.size(); ++i) rows[Inspection_Kind_Count + i] = Other_Rows[i];
    return rows;
}

constexpr auto All_Kind_Rows = Make_Kind_Rows();
constexpr std::size_t Page_Not_Read_Index = Inspection_Kind_Count + Composed_Kind_Count;

}  // namespace

// The span views a constant with static storage, so callers may keep it, and the rows in it, for
// as long as the program runs.
std::span<const TKind_Row> Kind_Rows() { return All_Kind_Rows; }

std::size_t Kind_Index_Of(const TLogged_Message& message) {
    // With 22 catalogue and 6 composed kinds, a code below 28 is its own index. No_Kind is 255 and
    // falls through to the level tests, which give 28 for System, 29 for Informational and 30 for
    // anything else.
    if (message.Kind < Inspection_Kind_Count + Composed_Kind_Count) return message.Kind;
    if (message.Level == TMessage_Level::System) return Page_Not_Read_Index;
    if (message.Level == TMessage_Level::Informational) return Page_Not_Read_Index + 1;
    return Page_Not_Read_Index + 2;
}

const TKind_Row& Kind_Row_Of(const TLogged_Message& message) { return All_Kind_Rows[Kind_Index_Of(message)]; }

std::string Message_Text(TKind_Code kind, std::span<const std::string> arguments) {
    // Reading past the end gives an empty view, so a short argument list leaves a gap in the text
    // instead of reading out of bounds.
    const auto argument = [&arguments](std::size_t i) -> std::string_view {
        return i < arguments.size() ? std::string_view(arguments[i]) : std::string_view();
    };
    if (kind < Inspection_Kind_Count) {
        std::string text(Message_Catalogue[kind].Text);
        // The colon is joined without a space: Unrecognized_Tag with "FOO" gives "Unrecognized Tag
        // or bad syntax:FOO".
        if (!argument(0).empty()) text.append(":").append(argument(0));
        return text;
    }
    std::string text;
    switch (static_cast<TComposed_Kind>(kind)) {
        case TComposed_Kind::Not_Found: return Quoted_Reference("URL Not Found: URL ", argument(0));
        case TComposed_Kind::Anchor_Not_Found:
            return Quoted_Reference("Anchor name not found in page at URL ", argument(0));
        case TComposed_Kind::Browser:
            text = "<";
            Append_Upper(text, argument(0));
            text.append("> tag will be ignored by ").append(argument(1)).append(" and earlier versions");
            return text;
        case TComposed_Kind::Enclosing:
            text = "Element <";
            Append_Upper(text, argument(0));
            if (argument(1).empty()) return text.append("> enclosing free text is non-standard HTML");
            text.append("> enclosing <");
            Append_Upper(text, argument(1));
            return text.append("> is non-standard HTML");
        case TComposed_Kind::Attribute:
            text = "Attribute ";
            // The arguments come as tag name, then attribute name, but the sentence names the
            // attribute first, hence index 1 before index 0.
            Append_Upper(text, argument(1));
            text.append(" for <");
            Append_Upper(text, argument(0));
            return text.append("> is non-standard HTML");
        case TComposed_Kind::Download_Time:
            text = "Typical download time (at ";
            text.append(argument(0)).append(") will be ").append(argument(1));
            text.append(" seconds. Total download size (including images) is ").append(argument(2));
            return text.append(" bytes");
    }
    // Reached only by a code that is no composed kind, such as No_Kind; the text is then empty.
    return text;
}

std::string Not_Found_Text(std::string_view reference) {
    const std::string arguments[] = {std::string(reference)};
    return Message_Text(Kind_Code(TComposed_Kind::Not_Found), arguments);
}

std::string Anchor_Not_Found_Text(std::string_view reference) {
    const std::string arguments[] = {std::string(reference)};
    return Message_Text(Kind_Code(TComposed_Kind::Anchor_Not_Found), arguments);
}

// The level switches, Repeat_Hints and the limit live in the base's copy of the log settings; only
// the two page switches are kept here.
THTML_Error_Log::THTML_Error_Log(const TInspection_Settings& settings) : TError_Log(settings.Log_Settings) {
    Inspect_On = settings.Inspect;
    Broken_Links_On = settings.Broken_Links;
}

// The base is reset first, which empties the messages and replaces the settings that May_Log and
// Switched_On read. Any Reference view taken from Missing_References before this call dangles
// afterwards.
void THTML_Error_Log::Reset(const TInspection_Settings& settings) {
    TError_Log::Reset(settings.Log_Settings);
    Inspect_On = settings.Inspect;
    Broken_Links_On = settings.Broken_Links;
    Reported_Kinds.fill(false);
    // The records point into Missing_Texts, so they go before the blocks they point to.
    Missing.clear();
    Missing_Texts.clear();
    Missing_Text_Used = 0;
    // The room must return to zero along with the blocks: Keep_Missing takes a non-zero room to
    // mean that a last block exists.
    Missing_Text_Room = 0;
    Missing_Text_Block = 0;
    Notices_Kept.clear();
}

// Only marks already set count here, so callers must ask before they mark the kind as reported;
// the other way round, even the first hint would be refused.
bool THTML_Error_Log::May_Log(TInspection_Kind kind, bool repeatable) const {
    return !(Catalogue_Row(kind).Level == TMessage_Level::Hint && Reported(kind) &&
             !(repeatable && Settings().Repeat_Hints));
}

TInspection_Kind Kind_Of(TLexer_Finding finding) {
    switch (finding) {
        case TLexer_Finding::Unrecognized_Tag: return TInspection_Kind::Unrecognized_Tag;
        case TLexer_Finding::Close_Without_Open: return TInspection_Kind::Close_Without_Open;
        case TLexer_Finding::Redundant_P: return TInspection_Kind::Redundant_P;
        case TLexer_Finding::Optional_End_Tags: return TInspection_Kind::Optional_End_Tags;
    }
    // The switch has no default, so a compiler can warn when a finding is added without a case;
    // this line only serves values outside the enumeration.
    return TInspection_Kind::Unrecognized_Tag;
}

void THTML_Error_Log::Log_Kind_At(TInspection_Kind kind, const TText_Location& start,
                                  const TText_Location& finish, std::string_view extra) {
    const TCatalogue_Row& row = Catalogue_Row(kind);
    // Tested before the kind is marked, so a hint whose level is switched off is not counted as
    // reported.
    if (!Switched_On(row.Level) || !May_Log(kind, true)) return;
    // A kind counts as reported even when the limit or the repeat test then drops it.
    Reported_Kinds[Index_Of(kind)] = true;
    // Refuse may add the discard notice, so it comes after the tests above: a message that would
    // not be logged anyway must not trigger it.
    if (Refuse(true)) return;
    std::vector<std::string> arguments;
    if (!extra.empty()) arguments.emplace_back(extra);
    Log_Composed_At(start, finish, row.Level, Level_Name(row.Level), Kind_Code(kind), std::move(arguments));
}

void THTML_Error_Log::Log_Kind(TInspection_Kind kind) {
    const TCatalogue_Row& row = Catalogue_Row(kind);
    // Passing false makes Repeat_Hints irrelevant here: a page-wide hint has no position that
    // could tell a second one from the first.
    if (!Switched_On(row.Level) || !May_Log(kind, false)) return;
    Reported_Kinds[Index_Of(kind)] = true;
    // No call to Refuse is needed, because the text is a ready constant and Log applies the limit
    // itself.
    Log(row.Level, Level_Name(row.Level), row.Text, Kind_Code(kind));
}

void THTML_Error_Log::Log_Composed_At(const TText_Location& start, const TText_Location& finish,
                                      TMessage_Level level, std::string_view severity, TKind_Code kind,
                                      std::vector<std::string> arguments) {
    // The text has to be made before the next line moves the arguments away.
    const std::string text = Message_Text(kind, arguments);
    Log_At(start, finish, level, severity, text, kind, std::move(arguments));
}

void THTML_Error_Log::Keep_Missing(TMissing_Kind kind, std::string_view reference,
                                   const TText_Location& start, const TText_Location& finish) {
    // The texts are short and many: they share blocks that double from a small
    // size up to a bound, so a page with one broken link spends little and no
    // text is ever moved. A text too long to share a block gets one of its own,
    // and the next short one starts a new shared block.
    constexpr std::size_t Smallest_Block = 32;
    constexpr std::size_t Largest_Block = 64 * 1024;
    std::string_view kept;
    if (!reference.empty()) {
        if (reference.size() > Missing_Text_Room) {
            // Only a text over 16384 bytes that does not fit the current room gets its own block;
            // one that fits is stored in the shared block like any other.
            const bool own = reference.size() > Largest_Block / 4;
            // Starting empty, a 10-byte text opens a block of 32 and leaves 22 bytes of room. A
            // 25-byte text then does not fit, so a block of 64 follows and those 22 bytes stay
            // unused.
            const std::size_t size =
                own ? reference.size()
                    : std::min(Largest_Block,
                               std::max({Smallest_Block, Missing_Text_Block * 2, reference.size()}));
            // Growing the vector moves the pointers, not the blocks, so views handed out earlier
            // stay valid. The bytes start uninitialised; only those copied in below are ever
            // viewed.
            Missing_Texts.push_back(std::make_unique_for_overwrite<char[]>(size));
            // A block of its own leaves the shared size alone, so one very long link does not
            // disturb the doubling. Its room drops to zero once the text is copied.
            if (!own) Missing_Text_Block = size;
            Missing_Text_Used = 0;
            Missing_Text_Room = size;
        }
        char* text = Missing_Texts.back().get() + Missing_Text_Used;
        std::copy(reference.begin(), reference.end(), text);
        Missing_Text_Used += reference.size();
        Missing_Text_Room -= reference.size();
        kept = {text, reference.size()};
    }
    // An empty reference is recorded too, with an empty view and no block.
    Missing.emplace_back(kind, kept, start, finish);
}

void THTML_Error_Log::Log_Not_Found(std::string_view reference, const TText_Location& start,
                                    const TText_Location& finish) {
    Keep_Missing(TMissing_Kind::Target, reference, start, finish);
    // The switch is tested first, so with Broken_Links off a full log gets no discard notice on
    // account of this link.
    if (!Broken_Links_On || Refuse(true)) return;
    Log_Composed_At(start, finish, TMessage_Level::Warning, "Error", Kind_Code(TComposed_Kind::Not_Found),
                    {std::string(reference)});
}

void THTML_Error_Log::Keep_Missing_Anchor(std::string_view reference, const TText_Location& start,
                                          const TText_Location& finish) {
    Keep_Missing(TMissing_Kind::Anchor, reference, start, finish);
}

void THTML_Error_Log::Log_Anchor_Not_Found(std::string_view reference, const TText_Location& start,
                                           const TText_Location& finish) {
    Keep_Missing(TMissing_Kind::Anchor, reference, start, finish);
    if (!Broken_Links_On || Refuse(true)) return;
    Log_Composed_At(start, finish, TMessage_Level::Warning, "Error", Kind_Code(TComposed_Kind::Anchor_Not_Found),
                    {std::string(reference)});
}

void THTML_Error_Log::Log_Browser(std::string_view tag_name, std::string_view browser_text,
                                  const TText_Location& start, const TText_Location& finish) {
    if (Refuse(true)) return;
    Log_Composed_At(start, finish, TMessage_Level::Warning, Browser_Severity, Kind_Code(TComposed_Kind::Browser),
                    {std::string(tag_name), std::string(browser_text)});
}

void THTML_Error_Log::Log_Enclosing(std::string_view outer_name, std::string_view inner_name,
                                    const TText_Location& start, const TText_Location& finish) {
    if (Refuse(true)) return;
    Log_Composed_At(start, finish, TMessage_Level::Warning, "Warning", Kind_Code(TComposed_Kind::Enclosing),
                    {std::string(outer_name), std::string(inner_name)});
}

void THTML_Error_Log::Log_Attribute(std::string_view tag_name, std::string_view attribute_name,
                                    const TText_Location& start, const TText_Location& finish) {
    if (Refuse(true)) return;
    Log_Composed_At(start, finish, TMessage_Level::Warning, "Warning", Kind_Code(TComposed_Kind::Attribute),
                    {std::string(tag_name), std::string(attribute_name)});
}

void THTML_Error_Log::Log_Time(std::int32_t size, std::int32_t bits_per_second, std::int32_t seconds) {
    // This message has no position, so false is passed, and a notice added here is labelled as one
    // that came through Log.
    if (Refuse(false)) return;
    // The order is the one Message_Text expects, not that of the parameters: size 51200, rate
    // 28800 and 14 seconds are stored as 28800, 14, 51200.
    std::vector<std::string> arguments = {std::to_string(bits_per_second), std::to_string(seconds),
                                          std::to_string(size)};
    const TKind_Code kind = Kind_Code(TComposed_Kind::Download_Time);
    const std::string text = Message_Text(kind, arguments);
    Log(TMessage_Level::Warning, Time_Severity, text, kind, std::move(arguments));
}

}  // namespace brindle
