// The options file "Brindle.Ini" in the user's configuration folder: which
// section and key holds each option, how values are written and read back,
// and where the file lives. TOptions::Load_Options and Save_Options both walk
// Options_File_Table, so that reading and writing cannot disagree; the
// defaults and ranges come from the option tables of options.h.
//
// Encodings: an integer is decimal text (read back also as "0x" hexadecimal);
// a boolean is "1" or "0" (any non-zero integer reads as true); a radio index
// is an integer; a text is written as it is. A list is a Count entry followed
// by F0, F1, ... Entries that are absent or cannot be read give the default.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/exceptions.h"
#include "options/options.h"

namespace brindle {

/// The name of the options file.
inline constexpr std::string_view Options_File_Name = "Brindle.Ini";
/// The program's version: major.minor.build.
inline constexpr std::string_view Version_Text = "1.0.4";
inline constexpr std::string_view Warning_Text = "This file is automatically maintained - DO NOT EDIT IT !!!";
inline constexpr std::string_view Version_Prefix = "Brindle Version ";
/// The text of a list entry that the file should hold but does not.
inline constexpr std::string_view Failed_Entry_Text = "FAILED READING INI FILE";
/// Texts read from the file are cut to this many characters.
inline constexpr std::size_t Max_Text_Length = 1023;
/// The most entries a list read from the file can have, so that a damaged
/// Count cannot exhaust the memory.
inline constexpr std::int64_t Max_List_Count = 1000;
/// The most bytes the options file may hold: a larger file, like anything
/// that is not a regular file, is neither read nor replaced.
inline constexpr std::size_t Max_Options_File_Size = 4 * 1024 * 1024;
/// The caption of the warning that the options file was not read.
inline constexpr std::string_view Options_Not_Read_Caption = "Options file not read";
/// The error of a save that failed; %s is the path of the file.
inline constexpr std::string_view Write_Failure_Text = "Unable to write to %s";

/// The options file could not be written. what() is the message to show.
class EOptions_File_Error : public EBrindle_Error {
public:
    using EBrindle_Error::EBrindle_Error;
};

/// What an entry of the file holds. Check boxes are booleans, numbers
/// integers (radio groups their index), the rest texts, and the two lists a
/// count followed by texts.
enum class TFile_Value : std::uint8_t {
    Warning,          ///< the fixed warning text; written, never read
    Version,          ///< "Brindle Version " and Version_Text; written, never read
    Check_Box,        ///< Index is a TCheck_Box
    Number,           ///< Index is a TNumber_Option
    Program_Path,     ///< Index is a TProgram
    Common_Links,     ///< a list: Count, then F0, F1, ...
    History,          ///< a list: Count, then F0, F1, ...
    Font_Name,        ///< the name of the editor font
    Font_Size,        ///< the size of the editor font in points
    Last_Directory,   ///< the folder of the last page opened or saved
    Site_Root,        ///< the folder that links beginning with "/" start from
    Page_Size_Limit,  ///< the largest page read, in megabytes
};

/// One entry of the options file.
struct TOptions_File_Row {
    std::string_view Section;
    std::string_view Key;  ///< for a list, its Count key
    TFile_Value Value;
    std::uint8_t Index = 0;
};

// The short names below stay in a namespace of their own, away from the
// helpers of other tables.
namespace detail::options_file {
using B = TCheck_Box;
using N = TNumber_Option;
using P = TProgram;
using V = TFile_Value;

constexpr TOptions_File_Row Box(std::string_view section, std::string_view key, TCheck_Box box) {
    return {section, key, V::Check_Box, static_cast<std::uint8_t>(box)};
}
constexpr TOptions_File_Row Number(std::string_view section, std::string_view key, TNumber_Option option) {
    return {section, key, V::Number, static_cast<std::uint8_t>(option)};
}
constexpr TOptions_File_Row Program(std::string_view section, std::string_view key, TProgram program) {
    return {section, key, V::Program_Path, static_cast<std::uint8_t>(program)};
}
/// An entry that stands for no option of a table.
constexpr TOptions_File_Row Other(std::string_view section, std::string_view key, TFile_Value value) {
    return {section, key, value, 0};
}

constexpr std::array<TOptions_File_Row, 48> Make_Options_File_Table() {
    // clang-format off
    return {{
        Other  ("WARNING",      "WARNING",     V::Warning),
        Other  ("Release",      "Version",     V::Version),
        Number ("Exploration",  "Depth",       N::Depth),
        Number ("Exploration",  "Expand",      N::Expand),
        Box    ("Exploration",  "HTTP",        B::TraverseHTTP),
        Other  ("Exploration",  "SiteRoot",    V::Site_Root),
        Other  ("Exploration",  "MaxPageMB",   V::Page_Size_Limit),
        Box    ("View",         "RemoteFiles", B::ShowRemoteFiles),
        Box    ("View",         "Anchors",     B::ShowAnchors),
        Box    ("View",         "MailTo",      B::ShowMailTo),
        Box    ("View",         "HTML",        B::FilesHTML),
        Box    ("View",         "Image",       B::FilesImage),
        Box    ("View",         "Exe",         B::FilesEXE),
        Box    ("View",         "Broken",      B::ForceBroken),
        Box    ("Links",        "Hide",        B::HideCommonLinks),
        Other  ("Links",        "Count",       V::Common_Links),
        Other  ("History",      "Count",       V::History),
        Box    ("HTML",         "Inspection",  B::HTMLInspection),
        Box    ("HTML",         "Errors",      B::ReportHTMLErrors),
        Box    ("HTML",         "Warnings",    B::ReportHTMLWarnings),
        Box    ("HTML",         "Hints",       B::ReportHTMLHints),
        Box    ("HTML",         "OnlyOne",     B::OnlyOneHint),
        Box    ("HTML",         "Links",       B::ReportBrokenLinks),
        Number ("HTML",         "ErrorLimit",  N::ErrorLimit),
        Box    ("HTML",         "Times",       B::ReportTimes),
        Number ("HTML",         "TimeLimit",   N::LoadTime),
        Number ("HTML",         "Speed",       N::ModemSpeed),
        Box    ("Browsers",     "Report",      B::ReportBrowserCompatibility),
        Number ("Browsers",     "Netscape",    N::NNRadio),
        Number ("Browsers",     "Microsoft",   N::MSIERadio),
        Box    ("Standards",    "Report",      B::ReportStandards),
        Box    ("Standards",    "1",           B::HTML1),
        Box    ("Standards",    "2",           B::HTML2),
        Box    ("Standards",    "3",           B::HTML3),
        Box    ("Standards",    "3.2",         B::HTML3_2),
        Box    ("Standards",    "NN11",        B::ExtNS),
        Box    ("Standards",    "NN2",         B::ExtNS2),
        Box    ("Standards",    "MSIE2",       B::ExtMSIE2),
        Box    ("Standards",    "MSIE3",       B::ExtMSIE3),
        Program("Applications", "Browser1",    P::Browser1),
        Program("Applications", "Browser2",    P::Browser2),
        Program("Applications", "Editor",      P::Editor),
        Box    ("Applications", "Both",        B::UseBothBrowsers),
        Number ("Applications", "Page",        N::OpenPageApp),
        Other  ("Fonts",        "Editor_F",    V::Font_Name),
        Other  ("Fonts",        "Editor_S",    V::Font_Size),
        Number ("Directory",    "Working",     N::WorkingDirectory),
        Other  ("Directory",    "Last",        V::Last_Directory),
    }};
    // clang-format on
}
}  // namespace detail::options_file

/// Every entry of the file, in the order of writing and of reading. A new
/// file has its sections in this order.
inline constexpr std::array<TOptions_File_Row, 48> Options_File_Table =
    detail::options_file::Make_Options_File_Table();

namespace detail::options_file {
constexpr std::size_t Count_Rows(TFile_Value value, std::uint8_t index) {
    std::size_t count = 0;
    for (const TOptions_File_Row& row : Options_File_Table)
        if (row.Value == value && row.Index == index) ++count;
    return count;
}

constexpr bool Every_Value_Stored_Once() {
    for (std::size_t i = 0; i < Check_Box_Count; ++i) {
        const std::size_t expected = i == static_cast<std::size_t>(B::InspectOverHTTP) ? 0 : 1;
        if (Count_Rows(V::Check_Box, static_cast<std::uint8_t>(i)) != expected) return false;
    }
    for (std::size_t i = 0; i < Number_Option_Count; ++i)
        if (Count_Rows(V::Number, static_cast<std::uint8_t>(i)) != 1) return false;
    for (std::size_t i = 0; i < Program_Count; ++i)
        if (Count_Rows(V::Program_Path, static_cast<std::uint8_t>(i)) != 1) return false;
    for (V value : {V::Warning, V::Version, V::Common_Links, V::History, V::Font_Name, V::Font_Size,
                    V::Last_Directory, V::Site_Root,
                    V::Page_Size_Limit})
        if (Count_Rows(value, 0) != 1) return false;
    return true;
}

/// Each section's rows are adjacent, and no key appears twice in a section.
constexpr bool Sections_Are_Sound() {
    const auto& table = Options_File_Table;
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::size_t j = i + 1; j < table.size(); ++j) {
            if (table[i].Section != table[j].Section) continue;
            if (table[i].Key == table[j].Key) return false;
            for (std::size_t k = i + 1; k < j; ++k)
                if (table[k].Section != table[i].Section) return false;
        }
    return true;
}
}  // namespace detail::options_file

static_assert(detail::options_file::Every_Value_Stored_Once(),
              "every stored option must have exactly one entry (InspectOverHTTP none)");
static_assert(detail::options_file::Sections_Are_Sound(),
              "sections must be contiguous and keys unique within a section");

/// The integer an entry's text stands for: decimal with an optional sign, or
/// "0x"/"0X" and hexadecimal digits (more than two characters in all);
/// blanks around it are ignored. Values beyond 64 bits saturate. Nullopt for
/// any other text.
std::optional<std::int64_t> Decode_Integer(std::string_view text);

/// The first `limit` bytes of `text`, shortened so that no UTF-8 character
/// is split.
std::string Cut_Text(std::string_view text, std::size_t limit);

/// The options file in `config_home` when that is an absolute path (the
/// value of XDG_CONFIG_HOME), else in the .config folder of `home`.
std::string Options_File_Path(std::string_view config_home, std::string_view home);

/// The options file of this user, from XDG_CONFIG_HOME and the home folder.
std::string Options_File_Path();

/// The text of the warning that the options file at `path` was not read, for
/// the reason given: it names the file and says the defaults are used.
std::string Options_Not_Read_Text(std::string_view path, std::string_view reason);

}  // namespace brindle
