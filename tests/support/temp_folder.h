// A folder of its own under the system's temporary folder for one test, removed
// with everything in it when the test ends. Tests build small sites and
// options files in it. It is readable by all, so that a test's unprivileged
// child process can enter it; folders a test made read-only are opened up
// again before the removal.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brindle::test_support {

class TTemp_Folder {
public:
    TTemp_Folder() {
        std::string name = (std::filesystem::temp_directory_path() / "brindle-test-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
        // Canonical, so that the tests' expected paths are in normal form.
        Root = std::filesystem::canonical(name).string();
        ::chmod(Root.c_str(), 0755);
    }
    ~TTemp_Folder() {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Root, ignored))
            if (entry.is_directory(ignored)) ::chmod(entry.path().c_str(), 0755);
        std::filesystem::remove_all(Root, ignored);
    }
    TTemp_Folder(const TTemp_Folder&) = delete;
    TTemp_Folder& operator=(const TTemp_Folder&) = delete;

    /// The absolute path of `relative` inside the folder ("" is the folder).
    std::string Path(std::string_view relative = {}) const {
        return relative.empty() ? Root : Root + "/" + std::string(relative);
    }

    /// Writes `text` to the file `relative`, making its folders as needed.
    std::string Write(std::string_view relative, std::string_view text = "x") const {
        const std::string path = Path(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    /// Makes the folder `relative` and its parents.
    std::string Make_Folder(std::string_view relative) const {
        const std::string path = Path(relative);
        std::filesystem::create_directories(path);
        return path;
    }

    /// The whole text of the file `relative`.
    std::string Read(std::string_view relative) const {
        std::ifstream in(Path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    /// The full path of `name` inside the folder.
    std::string operator/(std::string_view name) const { return Path(name); }

    /// The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Root))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    /// `text` with every "{T}" replaced by the folder's path.
    std::string Expand(std::string_view text) const {
        std::string result(text);
        for (auto at = result.find("{T}"); at != std::string::npos; at = result.find("{T}", at + Root.size()))
            result.replace(at, 3, Root);
        return result;
    }

private:
    std::string Root;
};

}  // namespace brindle::test_support
