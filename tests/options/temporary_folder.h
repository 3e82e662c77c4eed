// Test support for the options tests: a temporary folder removed with all its
// content afterwards, small file helpers, and the child-process helpers (root
// ignores file permissions, so a read-only folder only refuses writes to an
// ordinary user).
#pragma once

#include <sys/resource.h>
#include <sys/stat.h>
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

#include "support/child_process.h"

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

using test::Run_In_Child;
using test::Run_Unprivileged;

}  // namespace brindle
