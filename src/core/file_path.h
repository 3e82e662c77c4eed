// The path rules of the platform, kept in one place so that the rest of the
// program never takes a path apart by hand: directory, file name and extension
// of a path, joining and normalising, the local path named by a "file:" URL,
// and the few facts the program reads from the file system (whether a file is
// there, its size and modification time, and renaming without replacing).
//
// Paths are native absolute paths with "/" as the only separator. Letter case
// is kept and paths compare exactly: on this platform "Page.htm" and
// "page.htm" are two files. The splitting functions are purely lexical and
// never touch the disk; they return views into their argument where the result
// is a piece of it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text_map.h"

namespace brindle {

/// The separator between the folders and the file name of a path.
inline constexpr char Path_Separator = '/';

/// The file a web server serves for a link that names a folder.
inline constexpr std::string_view Default_Page_Name = "index.html";

/// A file's modification time, to the full resolution the file system keeps.
using TFile_Time = std::chrono::system_clock::time_point;

/// True when `path` is absolute (begins at the root of the file system).
constexpr bool Is_Absolute(std::string_view path) { return !path.empty() && path.front() == Path_Separator; }

/// The root of the file system that holds `path`: always "/" here.
constexpr std::string_view Root_Of(std::string_view /*path*/) { return "/"; }

/// Everything before the last "/"; the root "/" itself when that is the only
/// one at the start; empty when the path has no "/". A view into `path`.
std::string_view Directory_Of(std::string_view path);

/// Everything after the last "/" (the whole path when it has none); empty when
/// the path ends in "/". A view into `path`.
std::string_view File_Name_Of(std::string_view path);

/// From the last "." of the file-name part to the end, "." included; empty when
/// the file name has no "." or is "." or "..". A view into `path`.
std::string_view Extension_Of(std::string_view path);

/// `path` with its extension replaced by `extension` (which carries its own
/// "."), or with `extension` appended when it has none.
std::string Change_Extension(std::string_view path, std::string_view extension);

/// `directory` and `relative` joined by exactly one "/" at the seam (so an empty
/// `relative` leaves `directory` ending in "/"); an empty `directory` gives
/// `relative` unchanged.
std::string Join_Path(std::string_view directory, std::string_view relative);

/// True when `path` is already in the form `Normalise_Path` gives.
bool Is_Normal_Path(std::string_view path);

/// The lexical normal form of `path`: repeated "/" become one, "." segments are
/// dropped and each ".." removes the segment before it. A ".." that would climb
/// above the root stays at the root ("/.." is "/"); in a relative path a leading
/// ".." is kept. A path that ends in "/", "." or ".." names a folder and keeps
/// one trailing "/". An empty path stays empty; a relative path that cancels
/// out entirely becomes "./".
std::string Normalise_Path(std::string_view path);

/// Replaces `path` with Normalise_Path(path), leaving a path already normal
/// untouched.
void Normalise_In_Place(std::string& path);

/// `path` made absolute against the current working folder, then normalised.
/// An empty path stays empty.
std::string Make_Absolute(std::string_view path);

/// The local path that a "file:" URL names, for "file:///dir/name",
/// "file://localhost/dir/name" and "file:/dir/name" (the prefix and the host
/// name in any letter case), with each "%XX" escape decoded (except "%00", which
/// cannot occur in a path, and malformed escapes, which stay as written). The
/// path is not normalised. None when `url` is not a "file:" URL or names a file
/// on another host or a path that is not absolute ("file:name").
std::optional<std::string> Local_Path_Of_File_URL(std::string_view url);

/// `text` with every "%XX" (two hexadecimal digits) replaced by that byte,
/// except "%00"; anything else is kept as written.
std::string Percent_Decode(std::string_view text);

/// True when `a` and `b` are equal without regard to ASCII letter case.
bool Equal_Ignoring_Case(std::string_view a, std::string_view b);

/// What one look at the file system tells about a path.
struct TFile_Facts {
    /// The path names a regular file (directly or through symbolic links).
    /// Folders, devices, pipes and sockets do not count: none of them can be
    /// read as a page or counted as a file of the site.
    bool Exists = false;
    /// The path could not be examined for a reason other than its absence (no
    /// permission to search a folder, an input/output error): whether a file is
    /// there is unknown and `Exists` is false.
    bool Access_Failed = false;
    /// The path names a folder (then `Exists` is false).
    bool Is_Folder = false;
    /// Size in bytes; 0 unless `Exists`.
    std::int64_t Size = 0;
    /// Last modification; the epoch unless `Exists`.
    TFile_Time Modified{};
};

/// Reads the facts of `path` with a single status call. Never throws. A path
/// that is empty, not absolute, contains a NUL character, or is too long for
/// the file system names no file. While a TFile_Facts_Cache lives on the
/// calling thread, each path is looked at only the first time.
TFile_Facts Read_File_Facts(const std::string& path);

/// The facts of the files one exploration meets, each read once. A site's
/// pages link to the same few files over and over; while an object of this
/// class lives, Read_File_Facts on the thread that made it answers every path
/// after the first from what it read then, and Rename_File_No_Replace on that
/// thread forgets both names it touches, so that the exploration's own renames
/// are seen. Changes made to the disk by anyone else meanwhile are not seen
/// until the object is gone, so it should live no longer than one pass over a
/// site. While one lives, another made on the same thread changes nothing.
class TFile_Facts_Cache {
public:
    TFile_Facts_Cache();
    ~TFile_Facts_Cache();
    TFile_Facts_Cache(const TFile_Facts_Cache&) = delete;
    TFile_Facts_Cache& operator=(const TFile_Facts_Cache&) = delete;

    /// The cache in force on the calling thread, or null.
    static TFile_Facts_Cache* Active();
    /// The facts read before for `path`, or null; valid until the next Remember or Forget.
    const TFile_Facts* Find(const std::string& path) const;
    void Remember(const std::string& path, const TFile_Facts& facts);
    void Forget(const std::string& path);

private:
    TText_Map<TFile_Facts> Facts;
    /// This object is the one in force (it was the first on its thread).
    bool In_Force = false;
};

/// Whether the entry `path` lies in `folder` or below it on disk: the real
/// folder that holds the entry (symbolic links of the folders followed, the
/// entry itself not) is `folder`'s real path or lies below it. False when
/// either folder cannot be resolved.
bool Lies_Within_Folder(const std::string& path, const std::string& folder);

/// Renames `from` to `to` only if nothing is named `to` yet, atomically: false
/// (and nothing changed) when `to` exists, `from` is missing or the rename fails
/// otherwise. Never replaces a file.
bool Rename_File_No_Replace(const std::string& from, const std::string& to);

namespace detail {
/// The fallback of `Rename_File_No_Replace` for file systems that refuse the
/// atomic no-replace rename: a hard link made under the new name (which fails
/// when the name is taken), then the old name removed. False, with nothing
/// changed, when either step fails.
bool Rename_By_Link(const std::string& from, const std::string& to);
}  // namespace detail

}  // namespace brindle
