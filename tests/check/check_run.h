// Runs the brindle-check program for the end-to-end tests: from the source
// folder, with a configuration folder of its own so that no options file of
// the user's is read, and gives its exit code, standard output and error.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace brindle::test_support {

struct TRun {
    int Exit_Code = -1;
    std::string Out;
    std::string Err;
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(Out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

/// Runs the checker with `arguments` (shell words, redirections allowed),
/// `config` holding its configuration folder. A run that hangs is ended after
/// two minutes, with exit code 124.
inline TRun Run_Check(const TTemp_Folder& config, const std::string& arguments) {
    const std::string err_file = config.Path("stderr.txt");
    const std::string command = "cd '" BRINDLE_SOURCE_DIR "' && XDG_CONFIG_HOME='" + config.Path("config") +
                                "' HOME='" + config.Path() + "' timeout 120 '" BRINDLE_CHECK_PROGRAM "' " +
                                arguments + " 2>'" + err_file + "'";
    TRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        run.Out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.Exit_Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Err = config.Read("stderr.txt");
    return run;
}

}  // namespace brindle::test_support
