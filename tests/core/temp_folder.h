// A folder of its own under the system's temporary folder for one test, removed
// with everything in it when the test ends. Tests build small sites in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brindle::test_support {

class TTemp_Folder {
public:
    TTemp_Folder() {
        std::string name = (std::filesystem::temp_directory_path() / "brindle-test-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
        // Canonical, so that the tests' expected paths are in normal form.
        Root = std::filesystem::canonical(name).string();
    }
    ~TTemp_Folder() {
        std::error_code ignored;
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
