// Test support for the options tests: the temporary folder, small file
// helpers, and the child-process helpers (root ignores file permissions, so a
// read-only folder only refuses writes to an ordinary user).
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
#include "support/temp_folder.h"

namespace brindle {

using test_support::TTemp_Folder;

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
