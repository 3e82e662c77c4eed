#include "core/file_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "core/char_scan.h"

namespace brindle {

namespace {

constexpr char Ascii_Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr int Hex_Value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr bool Starts_With_Ignoring_Case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Ascii_Lower(text[i]) != Ascii_Lower(prefix[i])) return false;
    return true;
}

}  // namespace

std::string_view Directory_Of(std::string_view path) {
    const auto slash = path.rfind(Path_Separator);
    if (slash == std::string_view::npos) return {};
    // The root keeps its "/": the folder of "/a.htm" is "/", not "".
    return path.substr(0, slash == 0 ? 1 : slash);
}

std::string_view File_Name_Of(std::string_view path) {
    const auto slash = path.rfind(Path_Separator);
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view Extension_Of(std::string_view path) {
    // One pass back from the end to the last "." of the file part.
    std::size_t dot = path.size();
    while (dot > 0 && path[dot - 1] != '.' && path[dot - 1] != Path_Separator) --dot;
    if (dot == 0 || path[dot - 1] != '.') return {};
    --dot;
    // The file parts "." and ".." name folders and have no extension.
    if (dot + 1 == path.size()) {
        const bool single = dot == 0 || path[dot - 1] == Path_Separator;
        const bool pair = dot >= 1 && path[dot - 1] == '.' && (dot == 1 || path[dot - 2] == Path_Separator);
        if (single || pair) return {};
    }
    return path.substr(dot);
}

std::string Change_Extension(std::string_view path, std::string_view extension) {
    const std::string_view old_extension = Extension_Of(path);
    std::string result;
    result.reserve(path.size() - old_extension.size() + extension.size());
    result.append(path.substr(0, path.size() - old_extension.size()));
    result.append(extension);
    return result;
}

std::string Join_Path(std::string_view directory, std::string_view relative) {
    if (directory.empty()) return std::string(relative);
    const bool dir_slash = directory.back() == Path_Separator;
    const bool rel_slash = !relative.empty() && relative.front() == Path_Separator;
    std::string result;
    // Room for the separator and for the spare character that normalising in
    // place takes, and no more: every link of a page keeps its path, and a few
    // bytes more would put many of them in the next size of allocation.
    result.reserve(directory.size() + relative.size() + 2);
    result.append(directory);
    if (dir_slash && rel_slash)
        result.append(relative.substr(1));
    else {
        if (!dir_slash && !rel_slash) result.push_back(Path_Separator);
        result.append(relative);
    }
    return result;
}

bool Is_Normal_Path(std::string_view path) {
    if (path.empty() || path == "./") return true;
    // Walk the segments: an empty (other than after the root or a final "/"),
    // "." or ".." segment means the path is not normal, except for the ".."
    // folders that begin a relative path.
    const bool absolute = Is_Absolute(path);
    bool leading = !absolute;
    std::size_t start = absolute ? 1 : 0;
    while (start < path.size()) {
        auto end = path.find(Path_Separator, start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        start = end + 1;
        if (leading && segment == ".." && end < path.size()) continue;
        leading = false;
        if (segment.empty() || segment == "." || segment == "..") return false;
    }
    return true;
}

namespace {
/// Rewrites the `size` characters at `text` in normal form, in place, and
/// gives the length of the result (0 for a relative path that cancels out);
/// `text` must have room for one character more. Every character written
/// stands for one already read, except the separator after the last segment,
/// which may take the spare room, so the writing never overtakes the reading.
/// Every kept segment is followed by "/"; the trailing one is dropped at the
/// end unless the path names a folder. An unchanged beginning is not copied.
std::size_t Normalise_Buffer(char* const text, const std::size_t size) {
    const bool absolute = size > 0 && text[0] == Path_Separator;
    std::size_t length = absolute ? 1 : 0;
    std::size_t kept = 0;  // segments written other than leading ".."
    // The empty segment before the root's "/" counts as naming a folder.
    bool names_folder = absolute;
    std::size_t start = absolute ? 1 : 0;
    while (start <= size) {
        const std::size_t end =
            start < size ? static_cast<std::size_t>(Find_One(text + start, text + size, Path_Separator) - text) : size;
        const std::size_t segment = start;
        const std::size_t segment_length = end - start;
        start = end + 1;
        if (segment_length == 0 || (segment_length == 1 && text[segment] == '.')) {
            names_folder = true;
            continue;
        }
        if (segment_length == 2 && text[segment] == '.' && text[segment + 1] == '.') {
            names_folder = true;
            if (kept > 0) {
                // Back over the last kept segment, up to the separator before it.
                --length;
                while (length > 0 && text[length - 1] != Path_Separator) --length;
                --kept;
            } else if (!absolute) {
                text[length++] = '.';
                text[length++] = '.';
                text[length++] = Path_Separator;
            }
            continue;
        }
        names_folder = false;
        if (length != segment) std::memmove(text + length, text + segment, segment_length);
        length += segment_length;
        text[length++] = Path_Separator;
        ++kept;
    }
    if (!names_folder && length > 1) --length;
    return length;
}
}  // namespace

std::string Normalise_Path(std::string_view path) {
    std::string result;
    // Room for the spare character the rewriting may use.
    result.reserve(path.size() + 1);
    result.assign(path);
    Normalise_In_Place(result);
    return result;
}

void Normalise_In_Place(std::string& path) {
    if (path.empty()) return;
    // A normal path comes out as it went in, so none is looked at twice.
    const std::size_t size = path.size();
    path.push_back('\0');
    const std::size_t length = Normalise_Buffer(path.data(), size);
    if (length == 0)
        path.assign("./");
    else
        path.resize(length);
}

std::string Make_Absolute(std::string_view path) {
    if (path.empty()) return {};
    if (Is_Absolute(path)) return Normalise_Path(path);
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error) return Normalise_Path(path);
    return Normalise_Path(Join_Path(current.native(), path));
}

std::string Percent_Decode(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = Hex_Value(text[i + 1]);
            const int low = Hex_Value(text[i + 2]);
            if (high >= 0 && low >= 0 && (high | low) != 0) {
                result.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        result.push_back(text[i]);
    }
    return result;
}

std::optional<std::string> Local_Path_Of_File_URL(std::string_view url) {
    constexpr std::string_view prefix = "file:";
    if (!Starts_With_Ignoring_Case(url, prefix)) return std::nullopt;
    std::string_view rest = url.substr(prefix.size());
    if (rest.starts_with("//")) {
        // "//host/path": only an empty host or "localhost" names this machine.
        const auto path_start = rest.find(Path_Separator, 2);
        const std::string_view host =
            rest.substr(2, path_start == std::string_view::npos ? std::string_view::npos : path_start - 2);
        if (!host.empty() && !Equal_Ignoring_Case(host, "localhost")) return std::nullopt;
        rest = path_start == std::string_view::npos ? std::string_view{"/"} : rest.substr(path_start);
    }
    if (!Is_Absolute(rest)) return std::nullopt;
    return Percent_Decode(rest);
}

bool Equal_Ignoring_Case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && Starts_With_Ignoring_Case(a, b);
}

namespace {
/// The cache in force on this thread; a plain pointer, valid for the thread's whole life.
thread_local TFile_Facts_Cache* Active_Cache = nullptr;

TFile_Facts Status_Of(const std::string& path);
}  // namespace

TFile_Facts_Cache::TFile_Facts_Cache() {
    if (Active_Cache != nullptr) return;
    Active_Cache = this;
    In_Force = true;
}

TFile_Facts_Cache::~TFile_Facts_Cache() {
    if (In_Force) Active_Cache = nullptr;
}

TFile_Facts_Cache* TFile_Facts_Cache::Active() { return Active_Cache; }

const TFile_Facts* TFile_Facts_Cache::Find(const std::string& path) const { return Facts.Find(path); }

void TFile_Facts_Cache::Remember(const std::string& path, const TFile_Facts& facts) {
    Facts.Set(path, facts);
}

void TFile_Facts_Cache::Forget(const std::string& path) { Facts.Erase(path); }

TFile_Facts Read_File_Facts(const std::string& path) {
    if (!Is_Absolute(path) || path.find('\0') != std::string::npos) return {};
    TFile_Facts_Cache* const cache = Active_Cache;
    if (cache == nullptr) return Status_Of(path);
    if (const TFile_Facts* known = cache->Find(path)) return *known;
    const TFile_Facts facts = Status_Of(path);
    cache->Remember(path, facts);
    return facts;
}

namespace {
/// The facts of an absolute path without NUL, from one status call.
TFile_Facts Status_Of(const std::string& path) {
    TFile_Facts facts;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // Absence in all its forms is quiet; anything else leaves the question open.
        switch (errno) {
            case ENOENT:
            case ENOTDIR:
            case ENAMETOOLONG:
            case ELOOP:
                break;
            default:
                facts.Access_Failed = true;
        }
        return facts;
    }
    if (!S_ISREG(status.st_mode)) {
        facts.Is_Folder = S_ISDIR(status.st_mode);
        return facts;
    }
    facts.Exists = true;
    facts.Size = static_cast<std::int64_t>(status.st_size);
    const auto since_epoch =
        std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec);
    facts.Modified = TFile_Time(std::chrono::duration_cast<TFile_Time::duration>(since_epoch));
    return facts;
}
}  // namespace

bool Lies_Within_Folder(const std::string& path, const std::string& folder) {
    if (!Is_Absolute(path) || !Is_Absolute(folder)) return false;
    const auto real_path_of = [](const std::string& name) -> std::optional<std::string> {
        std::unique_ptr<char, decltype(&std::free)> real(::realpath(name.c_str(), nullptr), &std::free);
        if (!real) return std::nullopt;
        return std::string(real.get());
    };
    const std::optional<std::string> holder = real_path_of(std::string(Directory_Of(path)));
    const std::optional<std::string> top = real_path_of(folder);
    if (!holder || !top) return false;
    if (*holder == *top) return true;
    const std::string prefix = *top == "/" ? *top : *top + "/";
    return holder->starts_with(prefix);
}

bool Rename_File_No_Replace(const std::string& from, const std::string& to) {
    if (TFile_Facts_Cache* const cache = Active_Cache) {
        cache->Forget(from);
        cache->Forget(to);
    }
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Some file systems (and old kernels) do not offer the no-replace rename;
    // only then fall back to link and unlink, which is just as safe.
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return detail::Rename_By_Link(from, to);
    return false;
}

namespace detail {

bool Rename_By_Link(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    if (::unlink(from.c_str()) != 0) {
        ::unlink(to.c_str());
        return false;
    }
    return true;
}

}  // namespace detail

}  // namespace brindle
