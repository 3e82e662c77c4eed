// A plain-text INI file held as its lines: section headers in square
// brackets, entries "key=value", one per line. Reading finds the first entry
// of a key in the first section of that name; writing replaces that entry in
// place or adds it at the end of its section (or a new section at the end of
// the file), so everything else in the file - other sections, unknown keys,
// comments, entries left over from a longer list - stays as it was.
//
// This module knows nothing of the options or their encodings. Saving goes
// through a temporary file beside the target that is renamed over it, so the
// file on disk is always either the old one or the new one, never a mix.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brindle {

/// An INI file in memory, line by line.
class TIni_File {
public:
    /// An empty file.
    TIni_File() = default;

    /// The file whose text is `text`. Lines may end in "\n" or "\r\n"; a
    /// UTF-8 byte order mark at the start is dropped.
    static TIni_File Parse(std::string_view text);

    /// The value of `key` in `section`: the text after the first "=" of the
    /// entry, exactly as written. Section and key names match without
    /// regard to ASCII letter case and without surrounding blanks. Only the
    /// first section of a name and the first entry of a key in it count.
    /// The first read after a change indexes every entry, so that each read
    /// takes the same short time however long the file is. Not safe to call
    /// from two threads at once.
    std::optional<std::string> Read(std::string_view section, std::string_view key) const;

    /// Sets `key` in `section` to `value`. An existing entry is replaced in
    /// place; a new key goes after the last line of its section; a new
    /// section goes at the end of the file, after a blank line. Line breaks
    /// in `value` would start new entries, so each becomes a space.
    void Write(std::string_view section, std::string_view key, std::string_view value);

    /// The whole file, every line ended by "\n".
    std::string Text() const;

    /// The names of the sections in the order of the file.
    std::vector<std::string> Section_Names() const;

    /// The keys of `section` in the order of the file.
    std::vector<std::string> Keys(std::string_view section) const;

private:
    /// Index of the header line of the first section `section`, or npos.
    std::size_t Find_Section(std::string_view section) const;
    /// One past the last line of the section whose header is at `header`.
    std::size_t Section_End(std::size_t header) const;
    /// Fills Entry_Index from the lines.
    void Index_Entries() const;

    std::vector<std::string> Lines;
    /// The line of each entry that Read finds, under its section and key
    /// names in lower case joined by a line break (which no name can hold).
    /// Empty until the first read; a write empties it again.
    mutable std::unordered_map<std::string, std::size_t> Entry_Index;
    mutable bool Indexed = false;
};

/// How reading a file from disk went.
enum class TFile_Read_Result : std::uint8_t {
    Read,         ///< the whole file was read
    Missing,      ///< there is no file of that name
    Failed,       ///< the file is there but could not be read (errno tells why)
    Not_Regular,  ///< something other than a regular file is there: a pipe, a device
    Too_Large,    ///< the file holds more bytes than the reader takes
};

/// No limit to the size of a file read.
inline constexpr std::size_t No_Size_Limit = std::numeric_limits<std::size_t>::max();

/// Reads the whole file at `path` into `text`; `text` is empty unless the
/// result is Read. Only a regular file (or a symbolic link to one) is read,
/// and only when it holds at most `limit` bytes, so that a pipe never keeps
/// the reader waiting and a device never fills the memory. When `reason` is
/// given and the file was not read, it says why in a few words.
TFile_Read_Result Read_Whole_File(const std::string& path, std::string& text,
                                  std::size_t limit = No_Size_Limit, std::string* reason = nullptr);

/// The INI file at `path` as it stands, to be changed and written back with
/// Replace_File, so that whatever else it holds is kept: empty when there is
/// no file. Nothing when a file is there that must not be replaced: one that
/// cannot be read, is not a regular file or holds more than `limit` bytes.
std::optional<TIni_File> Read_Ini_File_To_Rewrite(const std::string& path, std::size_t limit);

/// Replaces the file at `path` by `text` without ever leaving a partly
/// written file: the text goes to a new file beside the target, is flushed to
/// the disk, and that file is renamed over the target. A symbolic link is
/// followed, so its target is replaced and the link stays. The folder of the
/// file is created when missing. The old file keeps its permissions; a new
/// one is readable by its owner only. On failure the old file is untouched,
/// the temporary file is removed, errno tells why and the result is false.
bool Replace_File(const std::string& path, std::string_view text);

}  // namespace brindle
