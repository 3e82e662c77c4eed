/*
 * Opens a document in a browser, an editor or the desktop's program for it. TLink picks the
 * program from the options, first tries a conversation with a running browser if the service is a
 * known one, and otherwise starts the program through the launcher of its environment. Failed
 * starts are collected as notices instead of being thrown, and the functions at the end return
 * them. The launcher is shared by the whole process and can be exchanged under Launcher_Lock; an
 * environment keeps the one it was made with.
 */
#include "reports/launch.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <mutex>
#include <thread>

#include "options/default_application.h"
#include "options/options.h"

// The started program receives this process's environment through this variable, which POSIX
// leaves to the program to declare.
extern char** environ;

namespace brindle {

// ---------------------------------------------------------------------------
// Starting programs

bool TSpawn_Launcher::Start(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& working_folder) {
    if (program.empty()) return false;
    std::vector<std::string> strings;
    strings.reserve(arguments.size() + 1);
    strings.push_back(program);
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    // argv points into the strings, so the pointers are taken only once that vector is complete.
    // Adding to it later could move the strings and leave the pointers dangling.
    std::vector<char*> argv;
    for (std::string& text : strings) argv.push_back(text.data());
    // The list must end with a null pointer, as no count is passed.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    if (posix_spawnattr_init(&attributes) != 0) {
        // An initialised object must be destroyed on each way out, so this one is released
        // although nothing was started.
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    // The first step that fails skips the rest, including the start, but still reaches the two
    // destroy calls below.
    bool ready = true;
    // The folder changes in the child only; this process stays where it is. An empty folder lets
    // the child inherit the current one.
    if (!working_folder.empty())
        ready = posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str()) == 0;
    // A session of its own: the program outlives this one and its terminal.
    if (ready) ready = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID) == 0;
    pid_t child = 0;
    // posix_spawnp searches PATH for a name without "/". It returns 0 or an error number and does
    // not report through errno.
    const bool started =
        ready && posix_spawnp(&child, program.c_str(), &actions, &attributes, argv.data(), environ) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (!started) return false;
    // An ended child stays a zombie until somebody waits for it. A detached thread does so, with
    // its own copy of the process id, so that Start returns at once; a wait broken by a signal is
    // repeated.
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

namespace {

std::mutex Launcher_Lock;
// The launcher is created on first use. The reference gives access to the shared slot itself, so
// Launcher_Lock must be held while it is used.
std::shared_ptr<TProcess_Launcher>& Installed_Launcher() {
    static std::shared_ptr<TProcess_Launcher> launcher = std::make_shared<TSpawn_Launcher>();
    return launcher;
}

std::string Upper_Case(std::string_view text) {
    std::string upper(text);
    // toupper is undefined for negative values other than EOF, which a plain char above 127 can
    // be; hence the cast to unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

/// The folder part of a path, without its last "/"; "/" for a file in the
/// root folder and empty for a name without folder.
std::string Folder_Of(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

/// The extension of the document's file name (".html"), without any anchor
/// or query; empty when it has none.
std::string Document_Extension(std::string_view document) {
    // Anchor and query go first, because they may hold dots and slashes of their own:
    // "a/page.html?x=1.5" gives ".html", not ".5".
    document = document.substr(0, document.find_first_of("#?"));
    const std::size_t slash = document.rfind('/');
    const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = document.rfind('.');
    // The dot must lie inside the name and not open it: "dir.d/page" and ".profile" both have no
    // extension.
    if (dot == std::string_view::npos || dot <= start) return {};
    return std::string(document.substr(dot));
}

/// Why a program could not be started, as far as the file shows.
std::string Start_Failure_Reason(const std::string& program) {
    // A name without "/" was searched for in PATH, so there is no single file to examine.
    if (program.find('/') == std::string::npos) return "no program of that name was found";
    struct stat status {};
    if (::stat(program.c_str(), &status) != 0) return "there is no such file";
    // This test precedes the one for execute permission, because folders usually have that
    // permission and would pass it.
    if (S_ISDIR(status.st_mode)) return "it is a folder, not a program";
    if (::access(program.c_str(), X_OK) != 0) return "the file may not be run as a program";
    return "the system could not start it";
}

}  // namespace

std::string Not_Started_Message(const std::string& program, const std::string& document) {
    if (program.empty())
        return std::string(Not_Started_Text) + "none is set for file " + document +
               ", and the desktop names no program for \".html\" files. " + std::string(Not_Started_Hint);
    return std::string(Not_Started_Text) + program + " for file " + document + " (" +
           Start_Failure_Reason(program) + "). " + std::string(Not_Started_Hint);
}

std::shared_ptr<TProcess_Launcher> Set_Process_Launcher(std::shared_ptr<TProcess_Launcher> launcher) {
    // Null brings back the standard launcher, so the slot is never empty.
    if (!launcher) launcher = std::make_shared<TSpawn_Launcher>();
    const std::lock_guard<std::mutex> lock(Launcher_Lock);
    // After the swap the variable holds the former launcher, which the caller can keep and install
    // again later.
    std::swap(Installed_Launcher(), launcher);
    return launcher;
}

std::shared_ptr<TProcess_Launcher> Process_Launcher() {
    const std::lock_guard<std::mutex> lock(Launcher_Lock);
    // The caller gets a share of its own, so the launcher lives on even if it is replaced during
    // use.
    return Installed_Launcher();
}

// ---------------------------------------------------------------------------
// Launching

TLaunch_Environment Desktop_Launch_Environment(const TOptions& options) {
    TLaunch_Environment environment;
    // Only the address is kept: the options must outlive the environment and each TLink made from
    // it.
    environment.Options = &options;
    environment.New_Conversation = [] { return std::make_unique<TNo_Dde_Conversation>(); };
    // The launcher is fixed at this moment; a later Set_Process_Launcher does not reach this
    // environment.
    environment.Launcher = Process_Launcher();
    environment.Default_Application = [](std::string_view extension) { return Default_Application(extension); };
    return environment;
}

// The comparison is exact, so the service must already be in upper case, as Open_With passes it.
bool Is_DDE_Browser(std::string_view service) { return service == "NETSCAPE" || service == "IEXPLORE"; }

// The conversation is made from the member, since the parameter has been moved from. This needs
// Environment to be declared before Conversation in the class.
TLink::TLink(TLaunch_Environment environment)
    : Environment(std::move(environment)), Conversation(Environment.New_Conversation()) {}

TLink::~TLink() {
    // Open_With leaves its second conversation open, and it ends here.
    if (Conversation) Conversation->Close();
}

void TLink::Open_Page(TLaunch_Kind kind, const std::string& document) {
    const TOptions& options = *Environment.Options;
    switch (kind) {
        case TLaunch_Kind::Launch_Default: Shell_Open({}, document); break;
        case TLaunch_Kind::Launch_Browsers: {
            const bool both = options.Checked(TCheck_Box::UseBothBrowsers);
            const std::string first_service = options.Service(TProgram::Browser1);
            const std::string second_service = options.Service(TProgram::Browser2);
            // One DDE server cannot show the page twice: two copies of the
            // same browser are both started.
            if (both && first_service == second_service) {
                Start_Configured(options.Program_Path(TProgram::Browser1), document);
                Start_Configured(options.Program_Path(TProgram::Browser2), document);
                break;
            }
            Open_With(first_service, options.Program_Path(TProgram::Browser1), document);
            // Independent of the first browser's success; each failed start adds a notice of its
            // own.
            if (both) Open_With(second_service, options.Program_Path(TProgram::Browser2), document);
            break;
        }
        case TLaunch_Kind::Launch_Editor:
            Open_With(options.Service(TProgram::Editor), options.Program_Path(TProgram::Editor), document);
            break;
    }
}

void TLink::Open_With(std::string_view service, const std::string& program_path, const std::string& document) {
    Service_Name_Upper = Upper_Case(service);
    Program = program_path;
    // The tests run from left to right, so a connection is tried only for a known browser. If one
    // fails, the program is started instead.
    if (Conversation && Is_DDE_Browser(Service_Name_Upper) &&
        Conversation->Connect(Service_Name_Upper, Open_URL_Topic)) {
        // The reply is of no use, and a browser that did not take the
        // request has at least been brought forward below.
        Conversation->Request(document + std::string(Open_URL_Item_Suffix), Open_URL_Timeout);
        // The one conversation object serves both topics in turn, so the first is closed before
        // the second is connected.
        Conversation->Close();
        Conversation->Connect(Service_Name_Upper, Activate_Topic);
        return;
    }
    Start_Configured(program_path, document);
}

void TLink::Start_Configured(const std::string& program_path, const std::string& document) {
    std::string program = program_path;
    // No program set: the desktop's program for web pages stands in.
    if (program.empty() && Environment.Default_Application)
        program = Environment.Default_Application(".html");
    // An empty program is not handed to the launcher; it goes straight to the notice, which has
    // its own wording for that case. The program runs in its own folder.
    if (program.empty() || !Environment.Launcher->Start(program, {document}, Folder_Of(program)))
        Failures.push_back({std::string(Not_Started_Caption), Not_Started_Message(program, document)});
}

void TLink::Shell_Open(const std::string& program_path, const std::string& document) {
    TProcess_Launcher& launcher = *Environment.Launcher;
    if (program_path.empty()) {
        // Nobody is told when the desktop has no program for the document.
        std::string program;
        if (Environment.Default_Application) program = Environment.Default_Application(Document_Extension(document));
        // Desktop_Opener is the last resort both when no program is known and when the known one
        // does not start. Its result is ignored, so this branch adds no notice.
        if (program.empty() || !launcher.Start(program, {document}, Folder_Of(program)))
            launcher.Start(std::string(Desktop_Opener), {document}, {});
        return;
    }
    if (!launcher.Start(program_path, {document}, Folder_Of(program_path)))
        Failures.push_back({std::string(Not_Started_Caption), Not_Started_Message(program_path, document)});
}

std::vector<TNotice> Open_Page_In(const TLaunch_Environment& environment, TLaunch_Kind kind,
                                  const std::string& document) {
    TLink link(environment);
    link.Open_Page(kind, document);
    // The result is built before link is destroyed, which closes the conversation.
    return link.Notices();
}

std::vector<TNotice> Open_In_First_Browser(const TLaunch_Environment& environment, const std::string& document) {
    TLink link(environment);
    const TOptions& options = *environment.Options;
    // Goes to the first browser directly, whatever UseBothBrowsers says.
    link.Open_With(options.Service(TProgram::Browser1), options.Program_Path(TProgram::Browser1), document);
    return link.Notices();
}

}  // namespace brindle
