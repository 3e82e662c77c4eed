/*
 * Reads the facts of a file once, when its record is made, and later compares them with a fresh
 * reading to tell whether the file changed. Renaming goes through a free function that works on a
 * bare path, so it needs no record.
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

std::optional<std::string> Renamed_To_Extension(std::string_view path, std::string_view extension) {
    // Tested before the absolute-path check, so even the relative "a.HTML" with ".html" succeeds
    // and comes back unchanged.
    if (Equal_Ignoring_Case(Extension_Of(path), extension)) return std::string(path);
    std::string renamed = Change_Extension(path, extension);
    if (!Is_Absolute(path) || !Rename_File_No_Replace(std::string(path), renamed)) return std::nullopt;
    return renamed;
}

bool TURL_File::Set_Extension(std::string_view extension) {
    std::optional<std::string> renamed = Renamed_To_Extension(Path, extension);
    if (!renamed) return false;
    // Only the path moves on; the facts stay those of the first reading, and Is_Stale then
    // compares them with the file under its new name.
    Path = std::move(*renamed);
    return true;
}

bool TURL_File::Is_Stale() const {
    const TFile_Facts now = Read_File_Facts(Path);
    // With no file recorded, there is no date or size to compare, so only its appearance counts.
    if (!Exists) return now.Exists;
    return !now.Exists || now.Modified != Date || now.Size != Size;
}

std::string File_Access_Warning(const TURL_File& file) {
    return "Brindle trapped an exception accessing " + file.Path +
           " possibly due to competing Explore processes.";
}

}  // namespace brindle
