// Runs the brindle-check program for the end-to-end tests: from the source
// folder, with a configuration folder of its own so that no options file of
// the user's is read, and gives its exit code, standard output and error.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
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

/// Runs the checker as Run_Check does, but started with `signal` already sent
/// and held back: it arrives when the checker first lets it in, which is when
/// its walk has begun. `arguments` are single words, without a shell.
inline TRun Run_Check_Signalled(const TTemp_Folder& config, const std::vector<std::string>& arguments,
                                int signal) {
    const std::string out_file = config.Path("stdout.txt");
    const std::string err_file = config.Path("stderr.txt");
    const std::string config_home = config.Path("config");
    const std::string home = config.Path();
    std::vector<std::string> words = {BRINDLE_CHECK_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    TRun run;
    const pid_t child = ::fork();
    if (child < 0) return run;
    if (child == 0) {
        const int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(BRINDLE_SOURCE_DIR) != 0 ||
            ::setenv("XDG_CONFIG_HOME", config_home.c_str(), 1) != 0 || ::setenv("HOME", home.c_str(), 1) != 0)
            ::_exit(127);
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, signal);
        ::sigprocmask(SIG_BLOCK, &held, nullptr);
        ::kill(::getpid(), signal);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.Exit_Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = config.Read("stdout.txt");
    run.Err = config.Read("stderr.txt");
    return run;
}

}  // namespace brindle::test_support
