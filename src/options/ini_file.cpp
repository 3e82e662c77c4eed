/*
 * Holds INI text as a list of lines and changes single lines in place, so comments, order and
 * lines it does not understand survive a rewrite. Lookups go through an index from section and key
 * to a line number, which is built on the first read and dropped by each write. Files are read
 * whole, with a size limit and a result that tells a missing file from an unreadable one. They are
 * replaced through a temporary file and a rename, so that the old text stays in place until the
 * new one is complete.
 */
#include "options/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

namespace brindle {

namespace {

constexpr std::string_view Blanks = " \t";

// The result is a view into `text` and lives only as long as that does.
std::string_view Trim_Blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

bool Same_Name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only ASCII letters are folded, whatever the locale, so the bytes of UTF-8 letters must
        // match exactly. Index_Name has to fold in the same way, or Read and Write would disagree
        // about which entry a name means.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

/// The name of a section header line ("[name]"), or nullopt for any other line.
std::optional<std::string_view> Header_Name(std::string_view line) {
    const std::string_view trimmed = Trim_Blanks(line);
    if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
    const std::size_t close = trimmed.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // In "[ab]" the bracket closes at 3, so 2 characters are taken. Text after the bracket is
    // ignored, and "[]" is a header with an empty name, not a missing one.
    return Trim_Blanks(trimmed.substr(1, close - 1));
}

/// A section or key name as the index keeps it: ASCII letters in lower case.
std::string Index_Name(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Only whole lines are comments. A ";" or "#" further along belongs to the value.
bool Is_Comment(std::string_view line) {
    const std::string_view trimmed = Trim_Blanks(line);
    return !trimmed.empty() && (trimmed.front() == ';' || trimmed.front() == '#');
}

/// The key of an entry line ("key=value"), or nullopt for any other line.
std::optional<std::string_view> Entry_Key(std::string_view line) {
    // Headers are ruled out first, so that "[a=b]" is not taken for an entry.
    if (Is_Comment(line) || Header_Name(line)) return std::nullopt;
    // The first "=" divides the line: "k=a=b" has the key "k" and the value "a=b".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return Trim_Blanks(line.substr(0, equals));
}

std::string Entry_Line(std::string_view key, std::string_view value) {
    std::string line;
    line.reserve(key.size() + 1 + value.size());
    line.append(key).append(1, '=');
    // A line break inside a value would turn into a line of its own when the file is next parsed,
    // possibly an entry or a header. Each one becomes a blank, so "a\nb" is stored as "a b".
    for (char c : value) line.push_back(c == '\n' || c == '\r' ? ' ' : c);
    return line;
}

bool Write_All(int fd, std::string_view text) {
    while (!text.empty()) {
        // write() may accept only part of the text, so the loop goes on with the rest. On failure
        // errno is left for the caller.
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

/// Creates `folder` and any missing parents (mode 0700, as for a
/// configuration folder).
bool Make_Folders(const std::string& folder) {
    // Replace_File passes an empty folder for a bare file name, and there is nothing to create
    // then.
    if (folder.empty()) return true;
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return true;
        // stat() succeeded and has set no error, so the reason is supplied here for callers that
        // look at errno.
        errno = ENOTDIR;
        return false;
    }
    const std::size_t slash = folder.find_last_of('/');
    // Parents come first: for "/a/b/c" with only "/a" present, "/a/b" is made and then "/a/b/c".
    // The test for slash > 0 ends the recursion below the root.
    if (slash != std::string::npos && slash > 0 && !Make_Folders(folder.substr(0, slash))) return false;
    // Another process may have created the folder since the stat() above, which is as good as
    // having made it here.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

/// Flushes the folder itself, so that a rename inside it survives a crash.
void Sync_Folder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure is not reported, because the rename has already taken effect by the time this runs.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

/// The UTF-8 byte order mark, which may open a file and is not part of its text.
constexpr std::string_view Byte_Order_Mark = "\xEF\xBB\xBF";

}  // namespace

TIni_File TIni_File::Parse(std::string_view text) {
    if (text.substr(0, Byte_Order_Mark.size()) == Byte_Order_Mark) text.remove_prefix(Byte_Order_Mark.size());
    TIni_File file;
    // A line break at the end does not open another line: "a\nb\n" gives two lines, "a\n\n" gives
    // "a" and an empty one.
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Accepts files with CR LF line ends. Text() writes a plain line feed, so such a file
        // changes its line ends when it is rewritten.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        file.Lines.emplace_back(line);
    }
    return file;
}

// When a section name occurs more than once, the first header wins; Index_Entries follows the same
// rule.
std::size_t TIni_File::Find_Section(std::string_view section) const {
    const std::string_view wanted = Trim_Blanks(section);
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        const std::optional<std::string_view> name = Header_Name(Lines[i]);
        if (name && Same_Name(*name, wanted)) return i;
    }
    return std::string::npos;
}

// Gives the index one past the section's last line, which is the next header or the number of
// lines. `header` must be a valid header index, not npos.
std::size_t TIni_File::Section_End(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < Lines.size() && !Header_Name(Lines[i])) ++i;
    return i;
}

// Runs inside a const method and fills members shared by all readers of the object, so the first
// Read calls from several threads need a lock around them.
void TIni_File::Index_Entries() const {
    Entry_Index.clear();
    std::unordered_map<std::string, bool> sections_seen;
    std::string section;  // lower case, then a line break
    // False until the first header, so entries above it are not indexed. It is false again in a
    // repeated section, whose entries Write would not find either.
    bool first_of_name = false;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        if (const std::optional<std::string_view> name = Header_Name(Lines[i])) {
            section = Index_Name(*name);
            // The line break keeps section and key apart: section "a" with key "bc" and section
            // "ab" with key "c" would otherwise both be "abc". Parsed lines contain no line break,
            // so it cannot be part of a name.
            section.push_back('\n');
            first_of_name = sections_seen.emplace(section, true).second;
            continue;
        }
        if (!first_of_name) continue;
        if (const std::optional<std::string_view> key = Entry_Key(Lines[i]))
            Entry_Index.emplace(section + Index_Name(*key), i);  // the first entry of a key counts
    }
    Indexed = true;
}

// Nullopt means that there is no such entry; an entry with nothing after "=" gives empty text.
std::optional<std::string> TIni_File::Read(std::string_view section, std::string_view key) const {
    if (!Indexed) Index_Entries();
    std::string wanted = Index_Name(Trim_Blanks(section));
    wanted.push_back('\n');
    wanted += Index_Name(Trim_Blanks(key));
    const auto found = Entry_Index.find(wanted);
    if (found == Entry_Index.end()) return std::nullopt;
    const std::string& line = Lines[found->second];
    // Only lines with a "=" get into the index, so the search always succeeds. The value is not
    // trimmed: "key= v" gives " v".
    return line.substr(line.find('=') + 1);
}

void TIni_File::Write(std::string_view section, std::string_view key, std::string_view value) {
    // Has to happen before any change, since an inserted line shifts the numbers the index holds.
    Entry_Index.clear();
    Indexed = false;
    const std::size_t header = Find_Section(section);
    if (header == std::string::npos) {
        // Puts one blank line before the new section, unless the file is empty or already ends in
        // a blank line.
        if (!Lines.empty() && !Trim_Blanks(Lines.back()).empty()) Lines.emplace_back();
        Lines.push_back("[" + std::string(section) + "]");
        Lines.push_back(Entry_Line(key, value));
        return;
    }
    const std::string_view wanted = Trim_Blanks(key);
    const std::size_t end = Section_End(header);
    // The first match is replaced, the same one that Read returns. Later duplicates of the key
    // stay as they are.
    for (std::size_t i = header + 1; i < end; ++i) {
        const std::optional<std::string_view> name = Entry_Key(Lines[i]);
        if (name && Same_Name(*name, wanted)) {
            Lines[i] = Entry_Line(key, value);
            return;
        }
    }
    // After the last line of the section that is not blank, so that the blank
    // line before the next section stays where it is.
    std::size_t insert_at = end;
    while (insert_at > header + 1 && Trim_Blanks(Lines[insert_at - 1]).empty()) --insert_at;
    // With the header at 0, an entry at 1, a blank line at 2 and the next header at 3, insert_at
    // goes from 3 to 2. In a section of blank lines only, it stops right behind the header.
    Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(insert_at), Entry_Line(key, value));
}

std::string TIni_File::Text() const {
    std::string text;
    // A first line that itself begins with a byte order mark keeps it only
    // behind another, since reading drops the one that opens the file.
    if (!Lines.empty() && Lines.front().starts_with(Byte_Order_Mark)) text.append(Byte_Order_Mark);
    // Each line gets a line break, so a file whose last line had none gains one.
    for (const std::string& line : Lines) text.append(line).append(1, '\n');
    return text;
}

// Names come in file order with their spelling kept, and a repeated section is listed once for
// each header.
std::vector<std::string> TIni_File::Section_Names() const {
    std::vector<std::string> names;
    for (const std::string& line : Lines)
        if (const std::optional<std::string_view> name = Header_Name(line)) names.emplace_back(*name);
    return names;
}

// Looks only at the first section of that name. Duplicate keys are listed again, and a section
// that does not exist gives an empty list.
std::vector<std::string> TIni_File::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    const std::size_t header = Find_Section(section);
    if (header == std::string::npos) return keys;
    const std::size_t end = Section_End(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (const std::optional<std::string_view> key = Entry_Key(Lines[i])) keys.emplace_back(*key);
    return keys;
}

// A missing file gives an empty object that can be filled. Any other failure gives nullopt, so
// that a caller does not overwrite settings it was unable to read.
std::optional<TIni_File> Read_Ini_File_To_Rewrite(const std::string& path, std::size_t limit) {
    std::string text;
    switch (Read_Whole_File(path, text, limit)) {
        case TFile_Read_Result::Read:
            return TIni_File::Parse(text);
        case TFile_Read_Result::Missing:
            return TIni_File();
        case TFile_Read_Result::Failed:
        case TFile_Read_Result::Not_Regular:
        case TFile_Read_Result::Too_Large:
            break;
    }
    return std::nullopt;
}

TFile_Read_Result Read_Whole_File(const std::string& path, std::string& text, std::size_t limit,
                                  std::string* reason) {
    text.clear();
    // Clears the text again, so that a failure halfway through never leaves the caller with part
    // of a file.
    const auto fail = [&](TFile_Read_Result result, std::string why) {
        text.clear();
        if (reason != nullptr) *reason = std::move(why);
        return result;
    };
    const auto system_failure = [&](int error) {
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either.
        const TFile_Read_Result result =
            error == ENOENT || error == ENOTDIR ? TFile_Read_Result::Missing : TFile_Read_Result::Failed;
        fail(result, std::generic_category().message(error));
        // Building the message may change errno, so the original error is put back last.
        errno = error;
        return result;
    };
    // Without O_NONBLOCK opening a pipe would wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return system_failure(errno);
    // Closes the descriptor on each of the returns below.
    struct TCloser {
        int Fd;
        ~TCloser() { ::close(Fd); }
    } const closer{fd};
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file that is checked is the one that is
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) return system_failure(errno);
    // Opening a folder for reading succeeds, so the error that read() would give later is reported
    // here.
    if (S_ISDIR(info.st_mode)) return system_failure(EISDIR);
    if (!S_ISREG(info.st_mode)) return fail(TFile_Read_Result::Not_Regular, "not a regular file");
    // A limit of 2,097,152 reads "2 MB", while 1,000 reads "1000 bytes".
    const std::string too_large =
        "larger than " + (limit % (1024 * 1024) == 0 ? std::to_string(limit / (1024 * 1024)) + " MB"
                                                     : std::to_string(limit) + " bytes");
    if (static_cast<std::uint64_t>(info.st_size) > limit)
        return fail(TFile_Read_Result::Too_Large, too_large);
    char buffer[8192];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            return system_failure(errno);
        }
        // A file may grow while it is read.
        if (static_cast<std::size_t>(count) > limit - text.size())
            return fail(TFile_Read_Result::Too_Large, too_large);
        // The test above keeps text.size() at or below `limit`, so its subtraction cannot wrap
        // around. A file of exactly `limit` bytes is accepted.
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return TFile_Read_Result::Read;
}

namespace {

/// The file that `path` finally names when it is a symbolic link (followed
/// even when its target does not exist yet), else `path` itself.
std::string Link_Target(std::string path) {
    // The bound ends the walk when links point at each other in a circle.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        // A path that does not exist also ends here, which is how the target of a dangling link is
        // returned.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0) return path;
        // readlink() adds no terminating null, so its return value is the only measure of the
        // length.
        target.resize(static_cast<std::size_t>(length));
        const std::size_t slash = path.find_last_of('/');
        // A relative target counts from the folder of the link: "/etc/a/x" pointing to "../b/x"
        // becomes "/etc/a/../b/x".
        if (target.front() != '/' && slash != std::string::npos) target = path.substr(0, slash + 1) + target;
        path = target;
    }
    return path;
}

}  // namespace

bool Replace_File(const std::string& path, std::string_view text) {
    // A rename onto a symbolic link would replace the link itself, so the file behind it is
    // replaced instead.
    const std::string target = Link_Target(path);
    const std::size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash);
    if (!Make_Folders(folder)) return false;

    // A new file is for its owner alone; an existing one passes its permission bits on to its
    // successor.
    mode_t mode = S_IRUSR | S_IWUSR;
    struct stat old_info {};
    if (::stat(target.c_str(), &old_info) == 0) mode = old_info.st_mode & 07777;

    // The temporary file sits next to the target because rename() cannot move between file
    // systems. mkostemp writes the name it picks over the X characters.
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // The data must be on disk before the rename; otherwise a crash could leave the new name with
    // incomplete contents.
    bool done = ::fchmod(fd, mode) == 0 && Write_All(fd, text) && ::fsync(fd) == 0;
    // Saved at once, because close() and unlink() below may change errno. The value only counts
    // when `done` is false.
    int error = errno;
    // close() can still report a failed write. An earlier error is kept in preference to this one.
    if (::close(fd) != 0 && done) {
        done = false;
        error = errno;
    }
    // Up to this step the target is untouched, so a failure before it costs only the temporary
    // file.
    if (done && ::rename(temporary.c_str(), target.c_str()) != 0) {
        done = false;
        error = errno;
    }
    if (done) {
        Sync_Folder(folder);
        return true;
    }
    ::unlink(temporary.c_str());
    errno = error;
    return false;
}

}  // namespace brindle
