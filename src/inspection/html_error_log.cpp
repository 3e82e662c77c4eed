#include "inspection/html_error_log.h"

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

constexpr std::array<TKind_Row, Composed_Kind_Count + Unkinded_Count> Other_Rows = {{
    {"url-not-found",          "URL Not Found",                                 Warning,       "Error"},
    {"anchor-not-found",       "Anchor name not found in page",                 Warning,       "Error"},
    {"browser-support",        "Tag will be ignored by older browsers",         Warning,       "Browser"},
    {"non-standard-enclosing", "Element enclosing another is non-standard HTML", Warning,      "Warning"},
    {"non-standard-attribute", "Attribute is non-standard HTML",                Warning,       "Warning"},
    {"download-time",          "Typical download time",                         Warning,       "Time"},
    {"page-not-read",          "The page could not be read or inspected",       System,        "SYSTEM"},
    {"messages-discarded",     "Further messages were discarded",               Informational, ""},
    {"other",                  "Other message",                                 Warning,       "Warning"},
}};
// clang-format on

using TKind_Table = std::array<TKind_Row, Inspection_Kind_Count + Composed_Kind_Count + Unkinded_Count>;

constexpr TKind_Table Make_Kind_Rows() {
    TKind_Table rows{};
    for (std::size_t i = 0; i < Inspection_Kind_Count; ++i)
        rows[i] = {Catalogue_Names[i], Message_Catalogue[i].Text, Message_Catalogue[i].Level,
                   Level_Name(Message_Catalogue[i].Level)};
    for (std::size_t i = 0; i < Other_Rows.size(); ++i) rows[Inspection_Kind_Count + i] = Other_Rows[i];
    return rows;
}

constexpr auto All_Kind_Rows = Make_Kind_Rows();
constexpr std::size_t Page_Not_Read_Index = Inspection_Kind_Count + Composed_Kind_Count;

}  // namespace

std::span<const TKind_Row> Kind_Rows() { return All_Kind_Rows; }

std::size_t Kind_Index_Of(const TLogged_Message& message) {
    if (message.Kind < Inspection_Kind_Count + Composed_Kind_Count) return message.Kind;
    if (message.Level == TMessage_Level::System) return Page_Not_Read_Index;
    if (message.Level == TMessage_Level::Informational) return Page_Not_Read_Index + 1;
    return Page_Not_Read_Index + 2;
}

const TKind_Row& Kind_Row_Of(const TLogged_Message& message) { return All_Kind_Rows[Kind_Index_Of(message)]; }

std::string Not_Found_Text(std::string_view reference) {
    return Quoted_Reference("URL Not Found: URL ", reference);
}

std::string Anchor_Not_Found_Text(std::string_view reference) {
    return Quoted_Reference("Anchor name not found in page at URL ", reference);
}

THTML_Error_Log::THTML_Error_Log(const TInspection_Settings& settings) : TError_Log(settings.Log_Settings) {
    Inspect_On = settings.Inspect;
    Broken_Links_On = settings.Broken_Links;
}

void THTML_Error_Log::Reset(const TInspection_Settings& settings) {
    TError_Log::Reset(settings.Log_Settings);
    Inspect_On = settings.Inspect;
    Broken_Links_On = settings.Broken_Links;
    Reported_Kinds.fill(false);
    Missing.clear();
    Notices_Kept.clear();
}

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
    return TInspection_Kind::Unrecognized_Tag;
}

void THTML_Error_Log::Log_Kind_At(TInspection_Kind kind, const TText_Location& start,
                                  const TText_Location& finish, std::string_view extra) {
    const TCatalogue_Row& row = Catalogue_Row(kind);
    if (!Switched_On(row.Level) || !May_Log(kind, true)) return;
    // A kind counts as reported even when the limit or the repeat test then drops it.
    Reported_Kinds[Index_Of(kind)] = true;
    if (Refuse(true)) return;
    if (extra.empty()) {
        Log_At(start, finish, row.Level, Level_Name(row.Level), row.Text, Kind_Code(kind));
        return;
    }
    std::string text(row.Text);
    text.push_back(':');
    text.append(extra);
    Log_At(start, finish, row.Level, Level_Name(row.Level), text, Kind_Code(kind));
}

void THTML_Error_Log::Log_Kind(TInspection_Kind kind) {
    const TCatalogue_Row& row = Catalogue_Row(kind);
    if (!Switched_On(row.Level) || !May_Log(kind, false)) return;
    Reported_Kinds[Index_Of(kind)] = true;
    Log(row.Level, Level_Name(row.Level), row.Text, Kind_Code(kind));
}

void THTML_Error_Log::Log_Not_Found(std::string_view reference, const TText_Location& start,
                                    const TText_Location& finish) {
    Missing.push_back({TMissing_Kind::Target, std::string(reference), start, finish});
    if (!Broken_Links_On || Refuse(true)) return;
    Log_At(start, finish, TMessage_Level::Warning, "Error", Not_Found_Text(reference),
           Kind_Code(TComposed_Kind::Not_Found));
}

void THTML_Error_Log::Keep_Missing_Anchor(std::string_view reference, const TText_Location& start,
                                          const TText_Location& finish) {
    Missing.push_back({TMissing_Kind::Anchor, std::string(reference), start, finish});
}

void THTML_Error_Log::Log_Anchor_Not_Found(std::string_view reference, const TText_Location& start,
                                           const TText_Location& finish) {
    Missing.push_back({TMissing_Kind::Anchor, std::string(reference), start, finish});
    if (!Broken_Links_On || Refuse(true)) return;
    Log_At(start, finish, TMessage_Level::Warning, "Error", Anchor_Not_Found_Text(reference),
           Kind_Code(TComposed_Kind::Anchor_Not_Found));
}

void THTML_Error_Log::Log_Browser(std::string_view tag_name, std::string_view browser_text,
                                  const TText_Location& start, const TText_Location& finish) {
    if (Refuse(true)) return;
    std::string text = "<";
    Append_Upper(text, tag_name);
    text.append("> tag will be ignored by ").append(browser_text).append(" and earlier versions");
    Log_At(start, finish, TMessage_Level::Warning, "Browser", text, Kind_Code(TComposed_Kind::Browser));
}

void THTML_Error_Log::Log_Enclosing(std::string_view outer_name, std::string_view inner_name,
                                    const TText_Location& start, const TText_Location& finish) {
    if (Refuse(true)) return;
    std::string text = "Element <";
    Append_Upper(text, outer_name);
    if (inner_name.empty()) {
        text.append("> enclosing free text is non-standard HTML");
    } else {
        text.append("> enclosing <");
        Append_Upper(text, inner_name);
        text.append("> is non-standard HTML");
    }
    Log_At(start, finish, TMessage_Level::Warning, "Warning", text, Kind_Code(TComposed_Kind::Enclosing));
}

void THTML_Error_Log::Log_Attribute(std::string_view tag_name, std::string_view attribute_name,
                                    const TText_Location& start, const TText_Location& finish) {
    if (Refuse(true)) return;
    std::string text = "Attribute ";
    Append_Upper(text, attribute_name);
    text.append(" for <");
    Append_Upper(text, tag_name);
    text.append("> is non-standard HTML");
    Log_At(start, finish, TMessage_Level::Warning, "Warning", text, Kind_Code(TComposed_Kind::Attribute));
}

void THTML_Error_Log::Log_Time(std::int32_t size, std::int32_t bits_per_second, std::int32_t seconds) {
    if (Refuse(false)) return;
    std::string text = "Typical download time (at ";
    text.append(std::to_string(bits_per_second)).append(") will be ").append(std::to_string(seconds));
    text.append(" seconds. Total download size (including images) is ").append(std::to_string(size));
    text.append(" bytes");
    Log(TMessage_Level::Warning, "Time", text, Kind_Code(TComposed_Kind::Download_Time));
}

}  // namespace brindle
