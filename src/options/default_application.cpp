/*
 * Finds the program that opens a kind of file by asking a helper process and following its answer
 * to an executable. An extension becomes a MIME type, then a desktop file id, then the first
 * readable desktop file in the data folders, then the program of its Exec line, which is finally
 * checked on disk. The query function and the folder lists travel in a lookup object, so the
 * search itself reads no environment variables. The helper writes into a pipe, and a single
 * deadline covers both reading that pipe and waiting for the exit.
 */
#include "options/default_application.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <thread>

#include "options/ini_file.h"

namespace brindle {

namespace {

// Output beyond this many bytes is still read but dropped, see the read loop in Run_Program.
constexpr std::size_t Output_Limit = 64 * 1024;

using TClock = std::chrono::steady_clock;

// The result goes straight to poll(), where a negative number would mean waiting without end, so a
// deadline that has passed gives 0. The upper bound keeps the narrowing to int within range.
int Remaining_Milliseconds(TClock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 60'000));
}

/// Waits for the child to end until `deadline`, then kills it. The exit
/// status when it ended by itself in time.
std::optional<int> Reap(pid_t pid, TClock::time_point deadline) {
    // waitpid() has no time limit of its own, so the child is polled every 5 ms. The deadline is
    // looked at only after a check of the child, so one that has already ended is still reaped
    // when the deadline is in the past.
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (done < 0 && errno == EINTR) continue;
        // SIGCHLD ignored by the process: the child was reaped by the system
        // and its status is lost. What it wrote is all there is to go by.
        if (done < 0 && errno == ECHILD) return 0;
        if (done < 0) return std::nullopt;
        if (TClock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The whole process group: a helper script may have started programs of
    // its own that would otherwise hold on.
    ::kill(-pid, SIGKILL);
    // SIGKILL cannot be caught, so a blocking wait is fine here. It collects the child, which
    // would otherwise stay behind as a zombie; the status is thrown away because the caller only
    // needs to know that time ran out.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return std::nullopt;
}

// Splits a colon-separated list and keeps the order of its entries. "/a::b:/c" gives "/a" and
// "/c"; a null list gives no folders, just as an empty one does.
std::vector<std::string> Split_Folders(const char* list) {
    std::vector<std::string> folders;
    std::string_view rest = list == nullptr ? std::string_view() : std::string_view(list);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        // Relative entries (and the empty one, which means the current
        // folder) are not trusted for finding programs or desktop files.
        if (!folder.empty() && folder.front() == '/') folders.emplace_back(folder);
        // Without a further colon the rest is used up completely, which ends the loop; otherwise
        // the colon goes too.
        rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
    }
    return folders;
}

// Folders usually carry the execute bit as well, hence the test for a regular file. stat() follows
// symbolic links, so a link to a program counts as the program.
bool Is_Executable_File(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

/// The places where a desktop file id may live below applications/: the id
/// itself, then with its dashes turned into folder separators from the left
/// ("kde4-konqueror.desktop" may be kde4/konqueror.desktop).
std::vector<std::string> Desktop_File_Candidates(const std::string& id) {
    std::vector<std::string> candidates{id};
    std::string path = id;
    // The replacements add up in the same string: "a-b-c.desktop" yields itself, then
    // "a/b-c.desktop", then "a/b/c.desktop". The caller tries them in this order.
    for (std::size_t dash = path.find('-'); dash != std::string::npos; dash = path.find('-', dash + 1)) {
        path[dash] = '/';
        candidates.push_back(path);
    }
    return candidates;
}

/// Undoes the escapes of a desktop file's string values.
std::string Unescape_Value(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is; this test also
        // keeps the access to the next character in range.
        if (value[i] != '\\' || i + 1 == value.size()) {
            text.push_back(value[i]);
            continue;
        }
        switch (const char next = value[++i]) {
            case 's':
                text.push_back(' ');
                break;
            case 'n':
                text.push_back('\n');
                break;
            case 't':
                text.push_back('\t');
                break;
            case 'r':
                text.push_back('\r');
                break;
            case '\\':
                text.push_back('\\');
                break;
            default:
                // Unknown escapes keep their backslash. Split_Exec runs on the result and still
                // has to see pairs such as \" and \$ inside quotes.
                text.append(1, '\\').append(1, next);
                break;
        }
    }
    return text;
}

/// The arguments of an Exec command line: separated by blanks, an argument
/// in double quotes may hold blanks and the escapes \" \` \$ \\.
std::vector<std::string> Split_Exec(std::string_view command) {
    std::vector<std::string> arguments;
    std::size_t i = 0;
    while (i < command.size()) {
        while (i < command.size() && (command[i] == ' ' || command[i] == '\t')) ++i;
        // Blanks at the end of the command must not produce an extra empty argument.
        if (i == command.size()) break;
        std::string argument;
        // Quoted and plain parts may touch and form one argument: a"b c"d becomes "ab cd". A lone
        // pair of quotes gives an empty argument.
        while (i < command.size() && command[i] != ' ' && command[i] != '\t') {
            if (command[i] != '"') {
                argument.push_back(command[i++]);
                continue;
            }
            // Inside quotes a backslash is dropped and the character after it is taken literally,
            // so \" does not end the quoted part. Without a closing quote the argument runs to the
            // end of the command.
            for (++i; i < command.size() && command[i] != '"'; ++i) {
                if (command[i] == '\\' && i + 1 < command.size()) ++i;
                argument.push_back(command[i]);
            }
            if (i < command.size()) ++i;  // the closing quote
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    // An index of the last character minus the first is one short of the length, hence the + 1.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

// Spawns the child, drains its output until end of file or the deadline, then reaps it. Each path
// after a successful spawn goes through Reap, so no child is left uncollected.
std::optional<std::string> Run_Program(const std::vector<std::string>& arguments,
                                       std::chrono::milliseconds timeout) {
    if (arguments.empty() || arguments.front().empty()) return std::nullopt;
    // Taken before the spawn, so that starting, reading and reaping share one time budget instead
    // of getting one each.
    const TClock::time_point deadline = TClock::now() + timeout;

    int pipe_fds[2];
    // Close-on-exec keeps both ends out of programs started elsewhere in this process. The child
    // still gets its output, because the copy that dup2 makes at standard output does not inherit
    // the flag.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return std::nullopt;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The child starts with no blocked signals and every signal at its
    // default action, whatever this process has set up.
    sigset_t signals;
    ::sigemptyset(&signals);
    ::posix_spawnattr_setsigmask(&attributes, &signals);
    ::sigfillset(&signals);
    ::posix_spawnattr_setsigdefault(&attributes, &signals);
    // A process group of its own, so that a hung child can be stopped with
    // everything it started.
    ::posix_spawnattr_setpgroup(&attributes, 0);
    ::posix_spawnattr_setflags(&attributes,
                               POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    // The pointers refer to the strings in `arguments`, which must stay unchanged until the spawn
    // returns. posix_spawnp takes non-const pointers but does not modify the text, and it needs
    // the null pointer as the end mark.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    // The error comes back as the return value, not through errno.
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    ::close(pipe_fds[1]);
    if (spawned != 0) {
        ::close(pipe_fds[0]);
        return std::nullopt;
    }

    std::string output;
    bool timed_out = false;
    // The parent's own write end has been closed by now. If it were still open, read() would never
    // report end of file and each call would last until the deadline.
    for (;;) {
        pollfd poll_fd{pipe_fds[0], POLLIN, 0};
        const int ready = ::poll(&poll_fd, 1, Remaining_Milliseconds(deadline));
        if (ready < 0 && errno == EINTR) continue;
        // 0 means the deadline passed without data; a failure of poll() itself is handled in the
        // same way.
        if (ready <= 0) {
            timed_out = true;
            break;
        }
        char buffer[4096];
        const ssize_t count = ::read(pipe_fds[0], buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        // Reading goes on after the limit is reached, since a child facing a full pipe would block
        // and never end. With 65,000 bytes kept and 4,096 just read, room is 536 and the other
        // 3,560 are dropped.
        const std::size_t room = Output_Limit - std::min(Output_Limit, output.size());
        output.append(buffer, std::min(room, static_cast<std::size_t>(count)));
    }
    ::close(pipe_fds[0]);

    // After a timeout the deadline is set to now, so Reap checks once and then kills. After end of
    // file the child may still be running, and it gets what is left of the original time.
    const std::optional<int> status = Reap(pid, timed_out ? TClock::now() : deadline);
    // The exit code is only meaningful when WIFEXITED holds, so that is tested first; a child
    // ended by a signal fails there.
    if (timed_out || !status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return std::nullopt;
    return output;
}

std::string Home_Folder() {
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable != nullptr && variable[0] == '/') {
        home = variable;
    } else {
        // getpwuid_r stores the strings of the entry in this buffer, so pw_dir must be copied into
        // `home` before the block ends.
        std::array<char, 4096> buffer{};
        passwd entry{};
        passwd* found = nullptr;
        // A return value of 0 is not enough: a user without an entry also gives 0, but leaves
        // `found` null.
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr && found->pw_dir[0] == '/')
            home = found->pw_dir;
    }
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    // "/home/user//" has become "/home/user" here, while "//" stops at "/". Callers can append
    // "/..." to the result.
    return home.empty() ? "/" : home;
}

// Reads the environment once and stores the outcome, so later changes to the variables do not
// affect a lookup that already exists.
TDesktop_Lookup Desktop_Lookup() {
    TDesktop_Lookup lookup;
    lookup.Run = [](const std::vector<std::string>& arguments) {
        return Run_Program(arguments, Desktop_Query_Timeout);
    };
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home != nullptr && data_home[0] == '/')
        lookup.Data_Folders.emplace_back(data_home);
    else
        lookup.Data_Folders.push_back(Home_Folder() + "/.local/share");
    const char* data_dirs = std::getenv("XDG_DATA_DIRS");
    std::vector<std::string> system_folders = Split_Folders(data_dirs);
    // The defaults apply when the variable is unset or empty, and also when it holds nothing but
    // relative entries.
    if (system_folders.empty()) system_folders = {"/usr/local/share", "/usr/share"};
    lookup.Data_Folders.insert(lookup.Data_Folders.end(), system_folders.begin(), system_folders.end());
    const char* path = std::getenv("PATH");
    // Here only an unset PATH brings in the default; one that is set but empty leaves no folders
    // to search.
    lookup.Program_Folders = Split_Folders(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
    return lookup;
}

std::string_view Mime_Type_Of(std::string_view extension) {
    // Only `a` is lowered, so `b` must be given in lower case. The cast matters because tolower()
    // is undefined for negative char values.
    const auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
        return true;
    };
    if (same(extension, ".html") || same(extension, ".htm")) return "text/html";
    return {};
}

std::string Default_Application(std::string_view extension) {
    return Default_Application(extension, Desktop_Lookup());
}

std::string Default_Application(std::string_view extension, const TDesktop_Lookup& lookup) {
    const std::string_view mime_type = Mime_Type_Of(extension);
    // Calling an empty std::function would throw, so a lookup without a query function counts as
    // one that has no answer.
    if (mime_type.empty() || !lookup.Run) return {};
    const std::optional<std::string> answer =
        lookup.Run({"xdg-mime", "query", "default", std::string(mime_type)});
    if (!answer) return {};

    // The answer is a desktop file id, possibly one of several separated
    // by ";". An id is a plain file name: anything else is not trusted.
    std::string_view first_line = Trim(std::string_view(*answer).substr(0, answer->find('\n')));
    // "a.desktop;b.desktop" is cut to "a.desktop"; the entries after the first are not tried.
    const std::string id(Trim(first_line.substr(0, first_line.find(';'))));
    constexpr std::string_view Suffix = ".desktop";
    // The length test comes first because the subtraction after it would wrap around for short
    // ids. It also turns down a bare ".desktop", which names nothing.
    if (id.size() <= Suffix.size() || id.compare(id.size() - Suffix.size(), Suffix.size(), Suffix) != 0 ||
        id.find('/') != std::string::npos || id.front() == '.')
        return {};

    std::string program;
    bool found = false;
    // The first file that can be read decides, even when it has no usable Exec line. A desktop
    // file in the user's folder thereby hides one with the same id in the system folders.
    for (const std::string& folder : lookup.Data_Folders) {
        for (const std::string& candidate : Desktop_File_Candidates(id)) {
            std::string text;
            if (Read_Whole_File(folder + "/applications/" + candidate, text) != TFile_Read_Result::Read)
                continue;
            program = Desktop_Exec_Program(text);
            found = true;
            break;
        }
        if (found) break;
    }
    if (program.empty()) return {};
    // A program given with a folder is not searched for: it must be an absolute path to an
    // executable file, and a relative one such as "bin/x" gives empty text.
    if (program.find('/') != std::string::npos)
        return program.front() == '/' && Is_Executable_File(program) ? program : std::string();
    // Folder order decides between programs of the same name, as in a shell's PATH search.
    for (const std::string& folder : lookup.Program_Folders) {
        const std::string path = folder + "/" + program;
        if (Is_Executable_File(path)) return path;
    }
    return {};
}

std::string Desktop_Exec_Program(std::string_view desktop_file_text) {
    bool in_entry_group = false;
    while (!desktop_file_text.empty()) {
        const std::size_t end = desktop_file_text.find('\n');
        const std::string_view line = Trim(desktop_file_text.substr(0, end));
        desktop_file_text.remove_prefix(end == std::string_view::npos ? desktop_file_text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Any other header switches this off again, so the Exec lines of further groups, such
            // as those for extra actions, are passed over.
            in_entry_group = line == "[Desktop Entry]";
            continue;
        }
        const std::size_t equals = line.find('=');
        // The whole key has to match, letter case included, so "TryExec" does not count.
        if (!in_entry_group || equals == std::string_view::npos || Trim(line.substr(0, equals)) != "Exec")
            continue;
        // The order matters: the escapes of the file format are undone first, then the quoting of
        // the command line. For "env A=1 /usr/bin/x %u" the list has four entries, `first` moves
        // from 1 to 2, and "/usr/bin/x" is returned.
        const std::vector<std::string> arguments = Split_Exec(Unescape_Value(Trim(line.substr(equals + 1))));
        std::size_t first = 0;
        // "env NAME=value ... program" only sets up the program's environment.
        if (!arguments.empty() && (arguments[0] == "env" || arguments[0].ends_with("/env"))) {
            first = 1;
            while (first < arguments.size() && arguments[first].find('=') != std::string::npos &&
                   arguments[first].front() != '-')
                ++first;
        }
        // The first Exec line of the group ends the search, even if it yields nothing.
        return first < arguments.size() ? arguments[first] : std::string();
    }
    return {};
}

std::string Service_Name(std::string_view program_path) {
    const std::size_t slash = program_path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? program_path : program_path.substr(slash + 1);
    // The dot is searched for after the folder has been cut off, so "/opt/a.b/tool" gives "tool".
    // Only the last extension goes: "tool.tar.gz" gives "tool.tar".
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

}  // namespace brindle
