// Which program the desktop opens a kind of file with, and the service name
// of a program (its file name without folder and extension).
//
// The desktop's MIME database is asked through "xdg-mime query default",
// which names a .desktop file; that file is looked up in the applications
// folders of the XDG data folders and the program of its Exec line is the
// answer. Nothing is created on disk to find out. The query runs as a child
// process with an argument vector (never through a shell) and a time limit,
// so a hung helper cannot hang the program. Tests replace the query and the
// folders through TDesktop_Lookup.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

/// How long the desktop's helper may take before it is stopped.
inline constexpr std::chrono::milliseconds Desktop_Query_Timeout{5000};

/// Runs `arguments[0]` (searched in PATH when it has no "/") with the rest of
/// `arguments`, standard input and error connected to /dev/null, and returns
/// what it wrote to standard output. Nullopt when it cannot be started, ends
/// with a status other than 0, is ended by a signal, or is still running
/// after `timeout` (it is then killed). At most 64 KiB of output are kept.
std::optional<std::string> Run_Program(const std::vector<std::string>& arguments,
                                       std::chrono::milliseconds timeout);

/// What Default_Application consults.
struct TDesktop_Lookup {
    /// Runs a program as Run_Program does (the time limit is its own affair).
    std::function<std::optional<std::string>(const std::vector<std::string>&)> Run;
    /// The XDG data folders, most important first ($XDG_DATA_HOME, then
    /// $XDG_DATA_DIRS); their applications/ sub-folders hold .desktop files.
    std::vector<std::string> Data_Folders;
    /// The folders of PATH, in order, for an Exec program without a folder.
    std::vector<std::string> Program_Folders;
};

/// The lookup of this process: the real xdg-mime with Desktop_Query_Timeout
/// and the folders named by the environment (with the XDG defaults).
TDesktop_Lookup Desktop_Lookup();

/// The user's home folder: $HOME, else the home of the user's entry in the
/// password database, else "/". Never ends in "/" except for the root.
std::string Home_Folder();

/// The full path of the program the desktop associates with files of
/// `extension` (".html"), or empty text when there is none, the desktop
/// cannot say, or the program is not an executable file.
std::string Default_Application(std::string_view extension);

/// Default_Application through the given lookup.
std::string Default_Application(std::string_view extension, const TDesktop_Lookup& lookup);

/// The MIME type of files with `extension` ("text/html" for ".html" and
/// ".htm", letter case ignored), or empty text for any other extension.
std::string_view Mime_Type_Of(std::string_view extension);

/// The program of the Exec entry of group [Desktop Entry] in the text of a
/// .desktop file: its first argument after unquoting, skipping a leading
/// "env" with its NAME=value settings. Empty when there is none.
std::string Desktop_Exec_Program(std::string_view desktop_file_text);

/// The file-name part of `program_path` (after the last "/") without its
/// extension (from the last "." of that part on); empty for an empty path.
/// "/usr/lib/firefox/firefox.sh" gives "firefox".
std::string Service_Name(std::string_view program_path);

}  // namespace brindle
