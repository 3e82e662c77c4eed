/*
 * Builds the lines of inspection reports and page printouts, and proposes a name for the report
 * file. The report and page functions start from the same three header lines and append either one
 * row per message, in list order, or the source lines. The date text is passed in by the caller,
 * so the same input gives the same report; Report_Date_Time and Report_Date_Time_Now make such a
 * text.
 */
#include "reports/inspection_report.h"

#include <array>
#include <chrono>

#include "core/text_position.h"

namespace brindle {

namespace {

// The title and date lines and the empty line that open every report.
std::vector<std::string> Header_Lines(std::string_view title, std::string_view file_name,
                                      std::string_view stamp_prefix, std::string_view date_time) {
    std::vector<std::string> lines;
    lines.push_back(std::string(title).append(file_name));
    lines.push_back(std::string(stamp_prefix).append(date_time));
    lines.emplace_back();
    return lines;
}

std::string Format_Time(const char* format, const std::tm& when) {
    std::array<char, 256> buffer{};
    // strftime returns 0 when the result does not fit, and the buffer's content is then
    // unspecified. Taking the length from it gives an empty string in that case.
    const std::size_t length = std::strftime(buffer.data(), buffer.size(), format, &when);
    return std::string(buffer.data(), length);
}

}  // namespace

std::string Message_Position_Text(const TLogged_Message& message) {
    const TLocated_Logged_Message* located = message.As_Located();
    if (located == nullptr) return {};
    return Position_Text(TText_Position{located->Start.Line, located->Start.Column});
}

std::string Report_Row_Line(const TLogged_Message& message) {
    // The separator stands even without a position. With severity S and text T, a located message
    // gives "[Row:3,Col:7] :  S T" and another " :  S T", with two blanks after the colon.
    return Message_Position_Text(message) + " : " + " " + std::string(message.Severity) + " " + message.Text;
}

std::string Printed_Report_Row_Line(const TLogged_Message& message) {
    const std::string position = Message_Position_Text(message);
    // Without a position the line is " S T", still with its leading blank; with one it equals the
    // line of Report_Row_Line.
    return (position.empty() ? std::string() : position + " : ") + " " + std::string(message.Severity) + " " +
           message.Text;
}

std::string Report_Date_Time(const std::tm& when) {
    std::string text = Format_Time("%x", when);
    // A time of exactly midnight counts as a date without time, so only the date is written. Both
    // formats follow the current locale.
    if (when.tm_hour != 0 || when.tm_min != 0 || when.tm_sec != 0) text += " " + Format_Time("%X", when);
    return text;
}

std::string Report_Date_Time_Now() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // localtime_r fills the struct given to it, not a static one that other threads could
    // overwrite.
    localtime_r(&now, &local);
    return Report_Date_Time(local);
}

std::vector<std::string> Report_File_Lines(std::string_view file_name, std::string_view date_time,
                                           const TMessage_List& messages) {
    std::vector<std::string> lines = Header_Lines(Report_Title, file_name, Report_Generated, date_time);
    // Each pointer is dereferenced unchecked, so the list must not hold null.
    for (const TMessage_Ptr& message : messages) lines.push_back(Report_Row_Line(*message));
    return lines;
}

std::string Report_File_Text(std::string_view file_name, std::string_view date_time,
                             const TMessage_List& messages) {
    std::string text;
    // The last line gets its line end as well.
    for (const std::string& line : Report_File_Lines(file_name, date_time, messages))
        text.append(line).append(Report_Line_End);
    return text;
}

std::vector<std::string> Printed_Report_Lines(std::string_view file_name, std::string_view date_time,
                                              const TMessage_List& messages) {
    std::vector<std::string> lines = Header_Lines(Report_Title, file_name, Report_Generated, date_time);
    for (const TMessage_Ptr& message : messages) lines.push_back(Printed_Report_Row_Line(*message));
    return lines;
}

std::vector<std::string> Printed_Page_Lines(std::string_view file_name, std::string_view date_time,
                                            const std::vector<std::string>& source_lines) {
    std::vector<std::string> lines = Header_Lines(Page_Title, file_name, Page_Printed, date_time);
    lines.insert(lines.end(), source_lines.begin(), source_lines.end());
    return lines;
}

std::string Proposed_Report_Name(std::string_view file_name) {
    const std::size_t slash = file_name.rfind('/');
    const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = file_name.rfind('.');
    // A dot that opens the name (".profile") marks a hidden file, not an extension.
    const bool has_extension = dot != std::string_view::npos && dot > name_start;
    // The folder stays in the name: "/site/page.html" becomes "/site/page" plus Report_Extension.
    // In "/a.b/page" the last dot lies before the name, so nothing is cut and the extension is
    // added to the whole path.
    return std::string(file_name.substr(0, has_extension ? dot : file_name.size())).append(Report_Extension);
}

}  // namespace brindle
