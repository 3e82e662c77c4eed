#include "inspection/html_error_log.h"

#include <string>

namespace brindle {
namespace {

constexpr std::size_t Index_Of(TInspection_Kind kind) { return static_cast<std::size_t>(kind); }

// Element and attribute names are written in ASCII; other bytes are left as
// they are rather than guessed at.
void Append_Upper(std::string& text, std::string_view name) {
    for (char c : name) text.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
}

std::string Quoted_Reference(std::string_view prefix, std::string_view reference) {
    std::string text(prefix);
    text.push_back('"');
    text.append(reference).push_back('"');
    return text;
}

}  // namespace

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
}

bool THTML_Error_Log::May_Log(TInspection_Kind kind, bool repeatable) const {
    return !(Catalogue_Row(kind).Level == TMessage_Level::Hint && Reported(kind) &&
             !(repeatable && Settings().Repeat_Hints));
}

void THTML_Error_Log::Log_Kind_At(TInspection_Kind kind, const TText_Location& start,
                                  const TText_Location& finish, std::string_view extra) {
    const TCatalogue_Row& row = Catalogue_Row(kind);
    if (!Switched_On(row.Level) || !May_Log(kind, true)) return;
    // A kind counts as reported even when the limit or the repeat test then drops it.
    Reported_Kinds[Index_Of(kind)] = true;
    if (Refuse(true)) return;
    if (extra.empty()) {
        Log_At(start, finish, row.Level, Level_Name(row.Level), row.Text);
        return;
    }
    std::string text(row.Text);
    text.push_back(':');
    text.append(extra);
    Log_At(start, finish, row.Level, Level_Name(row.Level), text);
}

void THTML_Error_Log::Log_Kind(TInspection_Kind kind) {
    const TCatalogue_Row& row = Catalogue_Row(kind);
    if (!Switched_On(row.Level) || !May_Log(kind, false)) return;
    Reported_Kinds[Index_Of(kind)] = true;
    Log(row.Level, Level_Name(row.Level), row.Text);
}

void THTML_Error_Log::Log_Not_Found(std::string_view reference, const TText_Location& start,
                                    const TText_Location& finish) {
    Missing.push_back({TMissing_Kind::Target, std::string(reference), start, finish});
    if (!Broken_Links_On || Refuse(true)) return;
    Log_At(start, finish, TMessage_Level::Warning, "Error", Not_Found_Text(reference));
}

void THTML_Error_Log::Log_Anchor_Not_Found(std::string_view reference, const TText_Location& start,
                                           const TText_Location& finish) {
    Missing.push_back({TMissing_Kind::Anchor, std::string(reference), start, finish});
    if (!Broken_Links_On || Refuse(true)) return;
    Log_At(start, finish, TMessage_Level::Warning, "Error", Anchor_Not_Found_Text(reference));
}

void THTML_Error_Log::Log_Browser(std::string_view tag_name, std::string_view browser_text,
                                  const TText_Location& start, const TText_Location& finish) {
    if (Refuse(true)) return;
    std::string text = "<";
    Append_Upper(text, tag_name);
    text.append("> tag will be ignored by ").append(browser_text).append(" and earlier versions");
    Log_At(start, finish, TMessage_Level::Warning, "Browser", text);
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
    Log_At(start, finish, TMessage_Level::Warning, "Warning", text);
}

void THTML_Error_Log::Log_Attribute(std::string_view tag_name, std::string_view attribute_name,
                                    const TText_Location& start, const TText_Location& finish) {
    if (Refuse(true)) return;
    std::string text = "Attribute ";
    Append_Upper(text, attribute_name);
    text.append(" for <");
    Append_Upper(text, tag_name);
    text.append("> is non-standard HTML");
    Log_At(start, finish, TMessage_Level::Warning, "Warning", text);
}

void THTML_Error_Log::Log_Time(std::int32_t size, std::int32_t bits_per_second, std::int32_t seconds) {
    if (Refuse(false)) return;
    std::string text = "Typical download time (at ";
    text.append(std::to_string(bits_per_second)).append(") will be ").append(std::to_string(seconds));
    text.append(" seconds. Total download size (including images) is ").append(std::to_string(size));
    text.append(" bytes");
    Log(TMessage_Level::Warning, "Time", text);
}

}  // namespace brindle
