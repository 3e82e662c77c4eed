// Showing pages in the external browsers and handing them to the external
// HTML editor. The programs are the options' BrowserPath1, BrowserPath2 and
// EditorPath. Two well-known browsers (services "NETSCAPE" and "IEXPLORE")
// are first asked through a DDE conversation to open the page; every other
// program, and a browser that does not answer, is started with the page as
// its one argument and its own folder as working folder. An empty program
// path stands for the program the desktop opens the document with.
//
// The conversation and the starting of programs are interfaces, so that the
// exchange can be checked without either. On Linux no DDE server ever
// answers, so every request ends in a program start. Programs are started
// detached, with an argument vector and never through a shell, so a path with
// blanks or quotes reaches the program as it is.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/notice.h"

namespace brindle {

class TOptions;

// ---------------------------------------------------------------------------
// Outside facilities

/// A DDE client conversation: one open conversation at a time.
class TDde_Conversation {
public:
    virtual ~TDde_Conversation() = default;
    /// Closes any open conversation and opens one with `service` on `topic`;
    /// true when a server answered.
    virtual bool Connect(std::string_view service, std::string_view topic) = 0;
    /// Asks the open conversation for `item` as text and waits at most
    /// `timeout`; the reply, or nullopt on failure or time-out.
    virtual std::optional<std::string> Request(std::string_view item, std::chrono::milliseconds timeout) = 0;
    /// Closes the open conversation, if any.
    virtual void Close() = 0;
};

/// The conversation of a system without DDE: no server ever answers.
class TNo_Dde_Conversation final : public TDde_Conversation {
public:
    bool Connect(std::string_view, std::string_view) override { return false; }
    std::optional<std::string> Request(std::string_view, std::chrono::milliseconds) override { return std::nullopt; }
    void Close() override {}
};

/// Starts programs detached from this process.
class TProcess_Launcher {
public:
    virtual ~TProcess_Launcher() = default;
    /// Starts `program` (searched in PATH when it has no "/") with
    /// `arguments` as its argument vector, in `working_folder` (the current
    /// folder when empty), and does not wait for it. True when the program
    /// was started.
    virtual bool Start(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& working_folder) = 0;
};

/// Starts programs with posix_spawn in a session of their own; a thread of
/// this process collects each one's exit status so none is left a zombie.
class TSpawn_Launcher final : public TProcess_Launcher {
public:
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& working_folder) override;
};

/// Installs the launcher for the whole process and returns the one it
/// replaces (null for the default). Null installs the default, a
/// TSpawn_Launcher. Safe to call from any thread.
std::shared_ptr<TProcess_Launcher> Set_Process_Launcher(std::shared_ptr<TProcess_Launcher> launcher);

/// The launcher installed for the process.
std::shared_ptr<TProcess_Launcher> Process_Launcher();

// ---------------------------------------------------------------------------
// Launching

/// Which program opens a document.
enum class TLaunch_Kind : std::uint8_t {
    Launch_Default = 0,   ///< the program the desktop associates with the document
    Launch_Browsers = 1,  ///< BrowserPath1, and BrowserPath2 too when UseBothBrowsers is checked
    Launch_Editor = 2,    ///< EditorPath
};

/// The DDE names of the browser exchange.
inline constexpr std::string_view Open_URL_Topic = "WWW_OpenURL";
inline constexpr std::string_view Activate_Topic = "WWW_Activate";
/// What follows the document in the item of the open request.
inline constexpr std::string_view Open_URL_Item_Suffix = ",,0xFFFFFFFF,0x1,,,,";
inline constexpr std::chrono::milliseconds Open_URL_Timeout{10000};

/// The caption of the warning shown when a named program cannot be started.
inline constexpr std::string_view Not_Started_Caption = "Application Not Started";
/// The warning's text; the program path, " for file " and the document follow.
inline constexpr std::string_view Not_Started_Text = "Failed to start requested application; ";

/// What the warning adds after the program and the document: where the
/// programs are chosen.
inline constexpr std::string_view Not_Started_Hint = "Choose the program in Options / Applications.";

/// The warning's text for a program (empty: none is set) that could not be
/// started for document, saying why.
std::string Not_Started_Message(const std::string& program, const std::string& document);

/// The program of the desktop's own opener, started for a document whose
/// type has no program of its own.
inline constexpr std::string_view Desktop_Opener = "xdg-open";

/// What launching needs from outside.
struct TLaunch_Environment {
    /// The options that name the programs; must outlive every use.
    const TOptions* Options = nullptr;
    /// Makes the conversation for one request.
    std::function<std::unique_ptr<TDde_Conversation>()> New_Conversation;
    /// Starts the programs; must outlive every use.
    std::shared_ptr<TProcess_Launcher> Launcher;
    /// The program the desktop opens files of an extension (".html") with,
    /// or empty text when there is none.
    std::function<std::string(std::string_view extension)> Default_Application;
};

/// This process's environment: the options given, no DDE, the installed
/// launcher and the desktop's Default_Application.
TLaunch_Environment Desktop_Launch_Environment(const TOptions& options);

/// True exactly when the upper-case service name is "NETSCAPE" or "IEXPLORE".
bool Is_DDE_Browser(std::string_view service);

/// One request to open a document: a DDE client conversation that remembers
/// the program and service of the request. The conversation stays open until
/// the link is destroyed or used again.
class TLink {
public:
    explicit TLink(TLaunch_Environment environment);
    ~TLink();
    TLink(const TLink&) = delete;
    TLink& operator=(const TLink&) = delete;

    /// Opens `document` with the programs of `kind`.
    void Open_Page(TLaunch_Kind kind, const std::string& document);
    /// Opens `document` with the program at `program_path`, through DDE when
    /// `service` is a DDE browser that answers.
    void Open_With(std::string_view service, const std::string& program_path, const std::string& document);
    /// Starts the program at `program_path` with `document` as its argument;
    /// an empty path starts the desktop's program for the document.
    void Shell_Open(const std::string& program_path, const std::string& document);
    /// Starts a configured browser or editor with `document`; an empty path
    /// stands for the desktop's program for ".html" files. A program that
    /// cannot be started, or none at all, is kept among Notices.
    void Start_Configured(const std::string& program_path, const std::string& document);

    /// The program path of the current request.
    const std::string& Program_Path() const { return Program; }
    /// The service name of the current request, in upper case.
    const std::string& Service() const { return Service_Name_Upper; }
    /// What the user is to be told: each program that could not be started.
    const std::vector<TNotice>& Notices() const { return Failures; }

private:
    TLaunch_Environment Environment;
    std::unique_ptr<TDde_Conversation> Conversation;
    std::string Program;
    std::string Service_Name_Upper;
    std::vector<TNotice> Failures;
};

/// Opens `document` (a file path, not a URL) with the programs of `kind`;
/// gives the notice of each program that could not be started.
[[nodiscard]] std::vector<TNotice> Open_Page_In(const TLaunch_Environment& environment, TLaunch_Kind kind,
                                                const std::string& document);

/// Opens `document` (a path, perhaps with an anchor, or a URL) with the first
/// browser alone, whatever UseBothBrowsers says; gives the notice of a
/// browser that could not be started.
[[nodiscard]] std::vector<TNotice> Open_In_First_Browser(const TLaunch_Environment& environment,
                                                         const std::string& document);

}  // namespace brindle
