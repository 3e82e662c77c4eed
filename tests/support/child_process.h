// Test support: running a check in a child process, so that limits, signal
// actions and a change of user reach the child only. Permissions do not bind
// the superuser, so a check of what an ordinary user is refused runs as user
// "nobody" when the tests run as root.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace brindle::test {

/// Runs `check` in a child process, after `prepare`. The child's exit code:
/// `check`'s result, or 100 and more when the child itself failed.
inline int Run_In_Child(const std::function<int()>& check, const std::function<void()>& prepare = [] {}) {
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
/// root, else as this user; the child's exit code as Run_In_Child gives it.
inline int Run_Unprivileged(const std::function<int()>& check) {
    return Run_In_Child(check, [] {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(102);
    });
}

/// Whether `look` holds when asked as Run_Unprivileged asks.
inline bool Holds_Unprivileged(const std::function<bool()>& look) {
    return Run_Unprivileged([&look] { return look() ? 0 : 1; }) == 0;
}

}  // namespace brindle::test
