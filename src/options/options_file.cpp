/*
 * Moves the options between memory and the options file by walking Options_File_Table row by row.
 * Loading turns the file into a TIni_File, settles the program paths while no lock is held, then
 * applies the rows under Lock and passes the collected changes to Notify once Lock is free. Saving
 * copies State and Revision under Lock, works on the file from that copy, and clears the changed
 * mark only if Revision has not moved meanwhile. The small readers at the top turn absent or
 * undecodable entries into defaults, so a damaged entry does not stop a load.
 */
#include "options/options_file.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>

#include "options/default_application.h"
#include "options/ini_file.h"

namespace brindle {

namespace {

constexpr std::int64_t Int64_Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Int64_Min = std::numeric_limits<std::int64_t>::min();

/// The key of entry `index` of a list.
std::string List_Key(std::size_t index) { return "F" + std::to_string(index); }

std::string Encode_Boolean(bool value) { return value ? "1" : "0"; }

// An absent entry and one that is no number both give the default. A number too large for 64 bits
// does not: it arrives as the nearest limit, so a caller that needs a range must clamp the result.
std::int64_t Read_Integer(const TIni_File& file, std::string_view section, std::string_view key,
                          std::int64_t default_value) {
    const std::optional<std::string> text = file.Read(section, key);
    if (!text) return default_value;
    return Decode_Integer(*text).value_or(default_value);
}

// Only an entry that Read does not deliver selects the default; an empty text is returned as it
// is. The limit applies to the default as well as to the text from the file.
std::string Read_Text(const TIni_File& file, std::string_view section, std::string_view key,
                      std::string_view default_value, std::size_t limit = Max_Text_Length) {
    const std::optional<std::string> text = file.Read(section, key);
    return Cut_Text(text ? std::string_view(*text) : default_value, limit);
}

std::vector<std::string> Read_List(const TIni_File& file, const TOptions_File_Row& row) {
    // A negative count leaves the loop without a pass and the list empty. A count of 5000 is
    // lowered to 1000, so F0 to F999 are read.
    const std::int64_t count = std::min(Read_Integer(file, row.Section, row.Key, 0), Max_List_Count);
    std::vector<std::string> entries;
    // A gap keeps its place in the list: with a count of 3 and only F0 and F2 present, the second
    // entry becomes Failed_Entry_Text and F2 stays third.
    for (std::int64_t i = 0; i < count; ++i)
        entries.push_back(
            Read_Text(file, row.Section, List_Key(static_cast<std::size_t>(i)), Failed_Entry_Text));
    return entries;
}

// The count governs the list: Read_List stops there, so F entries numbered beyond it play no part
// when the file is read back.
void Write_List(TIni_File& file, const TOptions_File_Row& row, const std::vector<std::string>& entries) {
    file.Write(row.Section, row.Key, std::to_string(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) file.Write(row.Section, List_Key(i), entries[i]);
}

// Returns the error for the caller to throw. Write_Failure_Text must contain "%s": without it find
// gives npos, and replace throws std::out_of_range instead.
EOptions_File_Error Write_Failure(const std::string& path) {
    std::string message(Write_Failure_Text);
    message.replace(message.find("%s"), 2, path);
    return EOptions_File_Error(message);
}

}  // namespace

// Parses the digits as an unsigned magnitude and applies the sign afterwards, so that both ends of
// the signed range can be saturated without overflow. A sign and a hexadecimal prefix do not
// combine: "-0x10" loses its sign, is read as decimal, stops at the "x" and gives nullopt.
std::optional<std::int64_t> Decode_Integer(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // Empty and all-blank texts leave here, which guarantees that the calls of front() below have
    // a character to look at.
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);

    int base = 10;
    bool negative = false;
    // A bare "0x" has only two characters, so it is taken as decimal, where the "x" stops the
    // parse and the result is nullopt.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes no sign of its own here, and a second one is no number.
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // from_chars moves end past all the digits even when the number is out of range, so this test
    // also refuses an overlong number with other text behind it. Out of range alone is no failure
    // here; it saturates below.
    if (end != text.data() + text.size() || error == std::errc::invalid_argument) return std::nullopt;
    const bool too_big = error == std::errc::result_out_of_range;
    if (negative) {
        // A magnitude of exactly 2^63 also takes this way, and Int64_Min is then its true value.
        // Casting it to a signed type and negating it would overflow.
        if (too_big || magnitude > static_cast<std::uint64_t>(Int64_Max)) return Int64_Min;
        return -static_cast<std::int64_t>(magnitude);
    }
    // Hexadecimal digits are a magnitude, not a bit pattern: "0xFFFFFFFFFFFFFFFF" gives Int64_Max,
    // not -1.
    if (too_big || magnitude > static_cast<std::uint64_t>(Int64_Max)) return Int64_Max;
    return static_cast<std::int64_t>(magnitude);
}

std::string Cut_Text(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // text[end] is the first byte to be dropped, and it exists because the text is longer than the
    // limit. For the bytes 61 C3 A9 and a limit of 2, A9 is a continuation byte, so end goes back
    // to 1 and only 61 is kept.
    std::size_t end = limit;
    // Step back over continuation bytes (10xxxxxx) to the start of a character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

std::string Options_File_Path(std::string_view config_home, std::string_view home) {
    std::string folder;
    // A relative or empty config_home is passed over in favour of the home folder.
    if (!config_home.empty() && config_home.front() == '/') {
        folder = config_home;
    } else {
        // The slashes go before "/.config" is added, so a home of "/home/a/" gives
        // "/home/a/.config". A home of "/" shrinks to nothing and gives "/.config".
        folder = home;
        while (!folder.empty() && folder.back() == '/') folder.pop_back();
        folder += "/.config";
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // The root folder already ends in the separator; adding another would give "//Brindle.Ini".
    if (folder != "/") folder.push_back('/');
    return folder + std::string(Options_File_Name);
}

std::string Options_File_Path() {
    const char* config_home = std::getenv("XDG_CONFIG_HOME");
    // getenv gives null for an unset variable, and a string_view cannot be built from null. The
    // empty text leads to the home folder.
    return Options_File_Path(config_home != nullptr ? config_home : "", Home_Folder());
}

std::string Options_Not_Read_Text(std::string_view path, std::string_view reason) {
    return "The options file " + std::string(path) + " was not read (" + std::string(reason) +
           "); the default options are used.";
}

// A load always ends with a full set of options. A missing file is the normal first start and
// gives no notice; a file that is there but was not read gives one.
std::optional<TNotice> TOptions::Load_Options() {
    Last_Load_Notice.reset();
    TIni_File file;
    std::string text;
    std::string reason;
    // Only a successful read fills the TIni_File. In the other cases it stays without entries, and
    // the rows below fall back to their defaults.
    switch (Read_Whole_File(Environment.File_Path, text, Max_Options_File_Size, &reason)) {
        case TFile_Read_Result::Read:
            file = TIni_File::Parse(text);
            break;
        case TFile_Read_Result::Missing:
            break;
        case TFile_Read_Result::Failed:
        case TFile_Read_Result::Not_Regular:
        case TFile_Read_Result::Too_Large:
            Last_Load_Notice = TNotice{std::string(Options_Not_Read_Caption),
                                       Options_Not_Read_Text(Environment.File_Path, reason)};
            break;
    }

    // An empty program path stands for the desktop's program for ".html".
    // The desktop is asked at most once, and before the lock is taken,
    // because that runs a program.
    std::array<std::string, Program_Count> programs;
    // The optional tells "not asked yet" from "asked, and there is none": an empty answer is kept
    // too, so three empty paths still cost one question.
    std::optional<std::string> desktop_program;
    for (const TOptions_File_Row& row : Options_File_Table) {
        if (row.Value != TFile_Value::Program_Path) continue;
        std::string path = Read_Text(file, row.Section, row.Key, "");
        if (path.empty()) {
            if (!desktop_program)
                desktop_program = Environment.Default_Application ? Environment.Default_Application(".html")
                                                                  : std::string();
            path = *desktop_program;
        }
        // Index is the TProgram value. The table has exactly one row for each program, so each
        // slot is filled before the locked loop reads it.
        programs[row.Index] = std::move(path);
    }

    TChanges changes;
    {
        const std::lock_guard<std::mutex> lock(Lock);
        // Every value goes through the same change as the user's, so the
        // rules of the boxes run as their values change, in file order.
        for (const TOptions_File_Row& row : Options_File_Table) {
            switch (row.Value) {
                case TFile_Value::Warning:
                case TFile_Value::Version:
                    break;
                case TFile_Value::Check_Box: {
                    const auto box = static_cast<TCheck_Box>(row.Index);
                    const bool fallback = Check_Box_Row(box).Default;
                    Change_Check(box, Read_Integer(file, row.Section, row.Key, fallback) != 0, changes);
                    break;
                }
                case TFile_Value::Number: {
                    const auto option = static_cast<TNumber_Option>(row.Index);
                    Change_Number(option,
                                  Read_Integer(file, row.Section, row.Key, Number_Row(option).Default),
                                  changes);
                    break;
                }
                case TFile_Value::Program_Path:
                    Change_Program_Path(static_cast<TProgram>(row.Index), programs[row.Index], changes);
                    break;
                case TFile_Value::Common_Links: {
                    // The list sorts itself as the entries arrive.
                    std::vector<std::string> links;
                    for (std::string& link : Read_List(file, row)) Insert_Sorted(links, std::move(link));
                    // A list equal to the present one records no change. Unlike the links, the
                    // history below keeps the order of the file.
                    if (links != State.Common_Links) {
                        State.Common_Links = std::move(links);
                        Record(changes, {TOptions_Change_Kind::Common_Links});
                    }
                    break;
                }
                case TFile_Value::History: {
                    std::vector<std::string> history = Read_List(file, row);
                    if (history != State.History) {
                        State.History = std::move(history);
                        Record(changes, {TOptions_Change_Kind::History});
                    }
                    break;
                }
                case TFile_Value::Font_Name: {
                    // Name and size arrive in separate rows, so each starts from the current font
                    // and replaces its own half only.
                    TEditor_Font font = State.Editor_Font;
                    font.Name =
                        Read_Text(file, row.Section, row.Key, Default_Font_Name, Max_Font_Name_Length);
                    Change_Editor_Font(std::move(font), changes);
                    break;
                }
                case TFile_Value::Font_Size: {
                    TEditor_Font font = State.Editor_Font;
                    const std::int64_t size = Read_Integer(file, row.Section, row.Key, Default_Font_Size);
                    // The clamp works on 64 bits, before the narrowing. The other way round,
                    // 4294967306 would wrap to 10 and pass for a valid size.
                    font.Size = static_cast<std::int32_t>(
                        std::clamp<std::int64_t>(size, Min_Font_Size, Max_Font_Size));
                    Change_Editor_Font(std::move(font), changes);
                    break;
                }
                case TFile_Value::Page_Size_Limit:
                    Change_Page_Size_Limit(Read_Integer(file, row.Section, row.Key, Default_Page_Size_Limit));
                    break;
                case TFile_Value::Last_Directory: {
                    // The default is the home folder with a closing slash, as in "/home/a/"; an
                    // empty home stays empty instead of turning into the root folder.
                    std::string home = Environment.Home_Folder;
                    if (!home.empty() && home.back() != '/') home.push_back('/');
                    Change_Last_Directory(Read_Text(file, row.Section, row.Key, home), changes);
                    break;
                }
                case TFile_Value::Site_Root:
                    Change_Site_Root(Read_Text(file, row.Section, row.Key, ""), changes);
                    break;
            }
        }
        // Done once after the last row, when the values are final, and before Lock is released.
        Recompute_Permitted_Elements();
        // Comes after the changes above, so that loading by itself leaves nothing marked as
        // unsaved.
        State.Options_Changed = false;
    }
    // Lock is free again here; the same thread could not take this mutex a second time if it were
    // needed during the notification.
    Notify(changes);
    return Last_Load_Notice;
}

// Throws EOptions_File_Error when the file cannot be rewritten. The options then keep their
// changed mark, so a later save can try again.
void TOptions::Save_Options() {
    TOption_Values values;
    std::uint64_t revision = 0;
    {
        const std::lock_guard<std::mutex> lock(Lock);
        // Values and revision are taken under one lock, so they belong together. The slow file
        // work then runs without holding up other users of the options.
        values = State;
        revision = Revision;
    }

    // Whatever else the file holds is kept, so it is read first; a file that
    // is there but cannot be read, is not a regular file (a pipe, a device)
    // or is too large is not replaced.
    const std::string& path = Environment.File_Path;
    std::optional<TIni_File> read = Read_Ini_File_To_Rewrite(path, Max_Options_File_Size);
    if (!read) throw Write_Failure(path);
    TIni_File& file = *read;

    // The rows take their values from the copy, because State may change again now that Lock is
    // free.
    for (const TOptions_File_Row& row : Options_File_Table) {
        switch (row.Value) {
            case TFile_Value::Warning:
                file.Write(row.Section, row.Key, Warning_Text);
                break;
            case TFile_Value::Version:
                file.Write(row.Section, row.Key, std::string(Version_Prefix) + std::string(Version_Text));
                break;
            case TFile_Value::Check_Box:
                file.Write(row.Section, row.Key, Encode_Boolean(values.Checks[row.Index]));
                break;
            case TFile_Value::Number:
                file.Write(row.Section, row.Key, std::to_string(values.Numbers[row.Index]));
                break;
            case TFile_Value::Program_Path:
                file.Write(row.Section, row.Key, values.Program_Paths[row.Index]);
                break;
            case TFile_Value::Common_Links:
                Write_List(file, row, values.Common_Links);
                break;
            case TFile_Value::History:
                Write_List(file, row, values.History);
                break;
            case TFile_Value::Font_Name:
                file.Write(row.Section, row.Key, values.Editor_Font.Name);
                break;
            case TFile_Value::Font_Size:
                file.Write(row.Section, row.Key, std::to_string(values.Editor_Font.Size));
                break;
            case TFile_Value::Last_Directory:
                file.Write(row.Section, row.Key, values.Last_Directory);
                break;
            case TFile_Value::Site_Root:
                file.Write(row.Section, row.Key, values.Site_Root);
                break;
            case TFile_Value::Page_Size_Limit:
                file.Write(row.Section, row.Key, std::to_string(values.Page_Size_Limit));
                break;
        }
    }
    if (!Replace_File(path, file.Text())) throw Write_Failure(path);

    // A change made while the file was written is not in it: the options
    // then stay marked as changed.
    const std::lock_guard<std::mutex> lock(Lock);
    // If Revision was 7 at the copy and is 8 now, the file holds the older values and the mark
    // stays.
    if (Revision == revision) State.Options_Changed = false;
}

}  // namespace brindle
