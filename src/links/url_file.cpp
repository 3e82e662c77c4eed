/*
 * Keeps one file's disk facts as a snapshot: read once for an absolute path, or handed in ready
 * made, then compared with a fresh reading to tell whether the file has changed.
 */
#include "links/url_file.h"

#include <utility>

namespace brindle {

TURL_File::TURL_File(std::string_view path) {
    if (!Is_Absolute(path)) {
        Path = path;
        return;
    }
    Path = Normalise_Path(path);
    Set_Facts(Read_File_Facts(Path));
}

TURL_File::TURL_File(std::string path, const TFile_Facts& facts) : Path(std::move(path)) { Set_Facts(facts); }

void TURL_File::Set_Facts(const TFile_Facts& facts) {
    Exists = facts.Exists;
    Access_Failed = facts.Access_Failed;
    Size = facts.Size;
    Date = facts.Modified;
}

bool TURL_File::Set_Extension(std::string_view extension) {
    // "Page.HTM" asked for ".htm" stops here and keeps its spelling.
    if (Equal_Ignoring_Case(Extension_Of(Path), extension)) return true;
    std::string renamed = Change_Extension(Path, extension);
    if (!Is_Absolute(Path) || !Rename_File_No_Replace(Path, renamed)) return false;
    // Path follows only a successful rename, so it keeps naming the file on disk.
    Path = std::move(renamed);
    return true;
}

bool TURL_File::Is_Stale() const {
    const TFile_Facts now = Read_File_Facts(Path);
    // A missing file has no date or size to compare.
    if (!Exists) return now.Exists;
    return !now.Exists || now.Modified != Date || now.Size != Size;
}

std::string File_Access_Warning(const TURL_File& file) {
    return "Brindle trapped an exception accessing " + file.Path +
           " possibly due to competing Explore processes.";
}

}  // namespace brindle
