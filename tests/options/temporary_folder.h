// Test support for the options tests: a temporary folder removed with all its
// content afterwards, small file helpers, and a way to run a check in a child
// process without root's privileges (root ignores file permissions, so a
// read-only folder only refuses writes to an ordinary user).
#pragma once

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace brindle {

/// A fresh folder under the system's temporary folder, readable by all (so
/// that an unprivileged child can enter it), removed when the object goes.
class TTemporary_Folder {
public:
    TTemporary_Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brindle-options-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        Path = pattern;
        ::chmod(Path.c_str(), 0755);
    }
    ~TTemporary_Folder() {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Path, error))
            if (entry.is_directory()) ::chmod(entry.path().c_str(), 0755);
        std::filesystem::remove_all(Path, error);
    }
    TTemporary_Folder(const TTemporary_Folder&) = delete;
    TTemporary_Folder& operator=(const TTemporary_Folder&) = delete;

    /// The full path of `name` inside the folder.
    std::string operator/(const std::string& name) const { return Path + "/" + name; }

    /// The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string Path;
};

inline void Write_Text(const std::string& path, const std::string& text) {
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << text;
}

inline std::string Read_Text(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

/// Runs `check` in a child process, after `prepare` (for limits and signal
/// actions that must not reach the test itself). The child's exit code:
/// `check`'s result, or 100 and more when the child itself failed.
inline int Run_In_Child(const std::function<int()>& check, const std::function<void()>& prepare) {
    const pid_t pid = ::fork();
    if (pid < 0) return 101;
    if (pid == 0) {
        prepare();
        ::_exit(check());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return 103;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 104;
}

/// Runs `check` in a child process as user "nobody" when this process is
/// root, else as this user.
inline int Run_Unprivileged(const std::function<int()>& check) {
    return Run_In_Child(check, [] {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(102);
    });
}

}  // namespace brindle
