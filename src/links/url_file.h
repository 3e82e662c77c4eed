// The facts about one file that the exploration meets: its path, whether it
// was there, its size and its modification time, as they stood when the record
// was made. Pages derive from this record; a link (`TExpanded_URL`) keeps the
// same facts but for the date. The record also renames its file to another
// extension without ever replacing a file, and says whether the file has
// changed on disk since.
//
// The record never shows anything to the user: when the file system refuses to
// tell about a file, the record notes it (`Access_Failed`) and whoever shows
// messages raises the warning made by `File_Access_Warning`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/file_path.h"

namespace brindle {

/// Caption of the warning shown when a file's facts could not be read.
inline constexpr std::string_view File_Access_Caption = "Error opening file";

/// The facts of one file as they stood when the record was made.
class TURL_File {
public:
    /// Last modification of the file; the epoch unless `Exists`.
    TFile_Time Date{};
    /// Size in bytes; 0 unless `Exists`.
    std::int64_t Size = 0;
    /// The full, normalised path as written (letter case kept), or, for an
    /// address that names no local file (a remote link), that address as it is.
    std::string Path;
    // The flags come last, so that a derived record can put its own small
    // fields beside them instead of after a gap.
    /// The path named a regular file when the record was made.
    bool Exists = false;
    /// The file system could not be asked about `Path` (for instance, no
    /// permission to search one of its folders); `Exists` is then false. The
    /// owner of the record shows `File_Access_Warning` for it.
    bool Access_Failed = false;

    /// An empty record: no path, no file.
    TURL_File() = default;

    /// The record for `path`. An absolute path is normalised and looked up on
    /// disk once; any other text (empty, or a remote address) is kept as it is
    /// and names no file.
    explicit TURL_File(std::string_view path);

    /// Renames the file to `Path` with its extension changed to `extension`
    /// (".html", ".htm"; the "." included). True, with nothing done, when the
    /// extension already is `extension` without regard to case. True when the
    /// rename succeeded, and `Path` is then the new name. False, with `Path`
    /// and the disk unchanged, when it failed, in particular when a file of the
    /// new name already exists: that file is never replaced.
    bool Set_Extension(std::string_view extension);

    /// Whether the file changed on disk since the record was made: it appeared,
    /// vanished, or its modification time or size differs.
    bool Is_Stale() const;

protected:
    /// The record for `path`, taken as normalised, with facts already read.
    TURL_File(std::string path, const TFile_Facts& facts);

    /// Sets every fact from `facts`.
    void Set_Facts(const TFile_Facts& facts);
};

/// Renames the file `path` to the same path with its extension changed to
/// `extension` (".html", ".htm"; the "." included), never replacing a file.
/// Gives the new path; `path` itself, with nothing done, when the extension
/// already is `extension` without regard to case; nothing, with the disk
/// unchanged, when `path` is not absolute or the rename failed.
std::optional<std::string> Renamed_To_Extension(std::string_view path, std::string_view extension);

/// The text of the warning for a record whose facts could not be read:
/// "Brindle trapped an exception accessing " + path + " possibly due to
/// competing Explore processes."
std::string File_Access_Warning(const TURL_File& file);

}  // namespace brindle
