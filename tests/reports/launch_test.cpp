#include "reports/launch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/temp_folder.h"
#include "options/options.h"

namespace brindle {
namespace {

using Calls = std::vector<std::string>;

/// Records every call as text; connects when the service is in Answering.
class TStand_In_Conversation final : public TDde_Conversation {
public:
    TStand_In_Conversation(Calls& calls, std::vector<std::string> answering)
        : Log(calls), Answering(std::move(answering)) {}
    // Logs before deciding, so a refused attempt shows up as well. The service must match an entry
    // exactly, case included; the topic is recorded but does not affect the answer.
    bool Connect(std::string_view service, std::string_view topic) override {
        Log.push_back("connect " + std::string(service) + " " + std::string(topic));
        return std::find(Answering.begin(), Answering.end(), service) != Answering.end();
    }
    // The timeout is logged last as a bare count of milliseconds, which is the "10000" at the end
    // of the expected requests.
    std::optional<std::string> Request(std::string_view item, std::chrono::milliseconds timeout) override {
        Log.push_back("request " + std::string(item) + " " + std::to_string(timeout.count()));
        return std::string("1");
    }
    // Logged even if no connection was made, which is why lists for programs never asked through
    // DDE also end in "close".
    void Close() override { Log.push_back("close"); }

private:
    // Refers to the fixture's list, so a conversation must not outlive the fixture.
    Calls& Log;
    std::vector<std::string> Answering;
};

/// Records every start as "start PROGRAM [ARG]... in FOLDER"; fails for the
/// programs in Failing.
class TStand_In_Launcher final : public TProcess_Launcher {
public:
    explicit TStand_In_Launcher(Calls& calls) : Log(calls) {}
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& working_folder) override {
        // Brackets around each argument show where it begins and ends: a path with a blank stays
        // visibly one argument. An empty folder leaves the entry ending in "in ".
        std::string call = "start " + program;
        for (const std::string& argument : arguments) call += " [" + argument + "]";
        Log.push_back(call + " in " + working_folder);
        return std::find(Failing.begin(), Failing.end(), program) == Failing.end();
    }
    // Compared with the whole program path as passed to Start. A failing start is still logged;
    // while this is empty, each start succeeds.
    std::vector<std::string> Failing;

private:
    Calls& Log;
};

class Launch : public testing::Test {
protected:
    Launch()
        : Options(TOptions_Environment{Folder.Path("Brindle.Ini"), Folder.Path(),
                                       [](std::string_view) { return std::string(); }}),
          Launcher(std::make_shared<TStand_In_Launcher>(Log)) {}

    // With no argument, no service answers. The callbacks hold the fixture's address, so the
    // environment must not outlive it.
    TLaunch_Environment Environment(std::vector<std::string> answering = {}) {
        TLaunch_Environment environment;
        environment.Options = &Options;
        // The list of services is copied into the callback, because the parameter is gone by the
        // time an opening asks for a conversation.
        environment.New_Conversation = [this, answering] {
            return std::make_unique<TStand_In_Conversation>(Log, answering);
        };
        environment.Launcher = Launcher;
        // The extension is logged as received, dot and case included. The program is read at the
        // time of the call, so a test can change or clear it between openings.
        environment.Default_Application = [this](std::string_view extension) {
            Log.push_back("default " + std::string(extension));
            return Default_Program;
        };
        return environment;
    }

    void Programs(std::string first, std::string second, std::string editor, bool both) {
        Options.Set_Program_Path(TProgram::Browser1, std::move(first));
        Options.Set_Program_Path(TProgram::Browser2, std::move(second));
        Options.Set_Program_Path(TProgram::Editor, std::move(editor));
        Options.Set_Checked(TCheck_Box::UseBothBrowsers, both);
    }

    /// Keeps what an opening had to tell the user.
    void Keep(const std::vector<TNotice>& notices) { Notices.insert(Notices.end(), notices.begin(), notices.end()); }

    // Must stay declared before Options: members are built in declaration order, and Options is
    // built from paths in this folder.
    test_support::TTemp_Folder Folder;
    std::vector<TNotice> Notices;
    TOptions Options;
    Calls Log;
    std::shared_ptr<TStand_In_Launcher> Launcher;
    std::string Default_Program = "/usr/bin/viewer";
};

// The blank in the path makes a split or escaped argument show up in the comparisons.
const std::string Page = "/srv/my site/index.html";

// The service name is the program's file name without extension, in capitals: netscape.exe gives
// NETSCAPE. Once the request is answered, a second conversation activates the browser, and nothing
// is started.
TEST_F(Launch, An_Answering_DDE_Browser_Gets_The_Page_Through_The_Exchange) {
    Programs("/opt/Netscape/Program/netscape.exe", "", "", false);
    Keep(Open_Page_In(Environment({"NETSCAPE"}), TLaunch_Kind::Launch_Browsers, Page));
    EXPECT_EQ(Log, (Calls{"connect NETSCAPE WWW_OpenURL",
                          "request /srv/my site/index.html,,0xFFFFFFFF,0x1,,,, 10000", "close",
                          "connect NETSCAPE WWW_Activate", "close"}));
    EXPECT_TRUE(Notices.empty());
}

// A refused connection is followed by neither a request nor an activation; the program is started
// in its own folder instead.
TEST_F(Launch, A_DDE_Browser_That_Does_Not_Answer_Is_Started_With_The_Page) {
    Programs("/opt/ie/IExplore.exe", "", "", false);
    Keep(Open_Page_In(Environment(), TLaunch_Kind::Launch_Browsers, Page));
    EXPECT_EQ(Log, (Calls{"connect IEXPLORE WWW_OpenURL", "start /opt/ie/IExplore.exe [" + Page + "] in /opt/ie",
                          "close"}));
}

// NETSCAPE3 would answer here, so the lack of any "connect" shows that the program's name decides,
// not whether a service replies.
TEST_F(Launch, Other_Programs_Are_Never_Asked_Through_DDE) {
    Programs("/opt/nav/netscape3.exe", "", "", false);
    Keep(Open_Page_In(Environment({"NETSCAPE3", "NETSCAPE"}), TLaunch_Kind::Launch_Browsers, Page));
    EXPECT_EQ(Log, (Calls{"start /opt/nav/netscape3.exe [" + Page + "] in /opt/nav", "close"}));
}

// Both paths give the service name IEXPLORE, which cannot tell /a from /b. So neither is asked,
// although the service would answer.
TEST_F(Launch, Two_Browsers_Of_The_Same_Service_Are_Both_Started) {
    Programs("/a/iexplore.exe", "/b/iexplore.exe", "", true);
    Keep(Open_Page_In(Environment({"IEXPLORE"}), TLaunch_Kind::Launch_Browsers, Page));
    EXPECT_EQ(Log, (Calls{"start /a/iexplore.exe [" + Page + "] in /a", "start /b/iexplore.exe [" + Page + "] in /b",
                          "close"}));
}

TEST_F(Launch, Both_Browsers_Are_Used_Only_When_Checked) {
    Programs("/usr/bin/firefox", "/usr/bin/chromium", "", false);
    Keep(Open_Page_In(Environment(), TLaunch_Kind::Launch_Browsers, Page));
    EXPECT_EQ(Log, (Calls{"start /usr/bin/firefox [" + Page + "] in /usr/bin", "close"}));

    Log.clear();
    Options.Set_Checked(TCheck_Box::UseBothBrowsers, true);
    Keep(Open_Page_In(Environment({"NETSCAPE"}), TLaunch_Kind::Launch_Browsers, Page));
    EXPECT_EQ(Log, (Calls{"start /usr/bin/firefox [" + Page + "] in /usr/bin",
                          "start /usr/bin/chromium [" + Page + "] in /usr/bin", "close"}));
}

// The desktop is asked only when the second browser's turn comes, after the first has started.
TEST_F(Launch, An_Empty_Second_Browser_Opens_The_Page_With_The_Desktop_Program) {
    Programs("/usr/bin/firefox", "", "", true);
    Keep(Open_Page_In(Environment(), TLaunch_Kind::Launch_Browsers, Page));
    EXPECT_EQ(Log, (Calls{"start /usr/bin/firefox [" + Page + "] in /usr/bin", "default .html",
                          "start /usr/bin/viewer [" + Page + "] in /usr/bin", "close"}));
}

TEST_F(Launch, The_Default_Kind_Uses_The_Desktop_Program_And_Falls_Back_To_Its_Opener) {
    Programs("/usr/bin/firefox", "", "/usr/bin/editor", false);
    Keep(Open_Page_In(Environment(), TLaunch_Kind::Launch_Default, "/srv/notes.TXT"));
    EXPECT_EQ(Log, (Calls{"default .TXT", "start /usr/bin/viewer [/srv/notes.TXT] in /usr/bin", "close"}));

    Log.clear();
    Default_Program.clear();
    // The part from "#" on is left out when finding the extension, giving ".html", but stays in
    // the argument. The opener has no folder in its name, so its working folder is empty.
    Keep(Open_Page_In(Environment(), TLaunch_Kind::Launch_Default, "/srv/help.html#Options"));
    EXPECT_EQ(Log, (Calls{"default .html", "start xdg-open [/srv/help.html#Options] in ", "close"}));
}

TEST_F(Launch, The_Editor_Kind_Uses_The_Editor) {
    Programs("/usr/bin/firefox", "", "/opt/edit/bin/htmledit", false);
    Keep(Open_Page_In(Environment(), TLaunch_Kind::Launch_Editor, Page));
    EXPECT_EQ(Log, (Calls{"start /opt/edit/bin/htmledit [" + Page + "] in /opt/edit/bin", "close"}));
}

TEST_F(Launch, A_Named_Program_That_Does_Not_Start_Is_Reported_And_The_Second_Browser_Still_Tried) {
    Programs("/opt/one/browser", "/opt/two/browser2", "", true);
    Launcher->Failing = {"/opt/one/browser"};
    Keep(Open_Page_In(Environment(), TLaunch_Kind::Launch_Browsers, Page));
    EXPECT_EQ(Log, (Calls{"start /opt/one/browser [" + Page + "] in /opt/one",
                          "start /opt/two/browser2 [" + Page + "] in /opt/two", "close"}));
    const auto messages = Notices;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, "Application Not Started");
    EXPECT_EQ(messages[0].Text,
              "Failed to start requested application; /opt/one/browser for file /srv/my site/index.html "
              "(there is no such file). Choose the program in Options / Applications.");
}

TEST_F(Launch, Without_A_Program_Set_The_Desktops_Browser_Is_Used_And_A_Failure_Is_Shown) {
    // No browser or editor set: the desktop's program for ".html" files,
    // never the opener that fails out of sight.
    Programs("", "", "", false);
    Keep(Open_Page_In(Environment(), TLaunch_Kind::Launch_Editor, Page));
    EXPECT_EQ(Log, (Calls{"default .html", "start /usr/bin/viewer [" + Page + "] in /usr/bin", "close"}));
    EXPECT_TRUE(Notices.empty());

    Log.clear();
    // The opener is set to fail too, yet no start of it is expected: a failed desktop program
    // leads to a notice, not to another attempt.
    Launcher->Failing = {"/usr/bin/viewer", "xdg-open"};
    Keep(Open_Page_In(Environment(), TLaunch_Kind::Launch_Browsers, Page));
    EXPECT_EQ(Log, (Calls{"default .html", "start /usr/bin/viewer [" + Page + "] in /usr/bin", "close"}));

    Log.clear();
    Default_Program.clear();
    // This address ends in "/" and has no extension, yet ".html" is looked up. With no program
    // named, nothing is started.
    Keep(Open_In_First_Browser(Environment(), "https://www.tallow.example/brindle/"));
    EXPECT_EQ(Log, (Calls{"default .html", "close"}));

    const auto messages = Notices;
    // The first opening left no notice, so these two come from the second and third.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Caption, "Application Not Started");
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the text and leaves the rest open.
    EXPECT_EQ(
        messages[0].Text.rfind("Failed to start requested application; /usr/bin/viewer for file " + Page, 0),
        0u);
    EXPECT_EQ(messages[1].Caption, "Application Not Started");
    EXPECT_EQ(
        messages[1].Text,
        "Failed to start requested application; none is set for file https://www.tallow.example/brindle/, "
        "and the desktop names no program for \".html\" files. Choose the program in Options / "
        "Applications.");
}

// The second browser is set and the box checked, yet chromium is never started. The "#Options"
// part goes into the request unchanged.
TEST_F(Launch, The_First_Browser_Alone_Opens_Help_Whatever_Use_Both_Says) {
    Programs("/opt/Netscape/netscape.exe", "/usr/bin/chromium", "", true);
    Keep(Open_In_First_Browser(Environment({"NETSCAPE"}), "/opt/brindle/brindle.html#Options"));
    EXPECT_EQ(Log, (Calls{"connect NETSCAPE WWW_OpenURL",
                          "request /opt/brindle/brindle.html#Options,,0xFFFFFFFF,0x1,,,, 10000", "close",
                          "connect NETSCAPE WWW_Activate", "close"}));
}

// The whole name must match in capitals, so a caller has to convert a file name before asking.
TEST(Launch_Names, DDE_Browsers_Are_Exactly_Netscape_And_Explorer) {
    EXPECT_TRUE(Is_DDE_Browser("NETSCAPE"));
    EXPECT_TRUE(Is_DDE_Browser("IEXPLORE"));
    EXPECT_FALSE(Is_DDE_Browser("netscape"));
    EXPECT_FALSE(Is_DDE_Browser("NETSCAPE3"));
    EXPECT_FALSE(Is_DDE_Browser(""));
}

// The real launcher: a shell script writes its folder and arguments to a file.
TEST(Spawn_Launcher, Starts_The_Program_Detached_With_Its_Arguments_In_Its_Folder) {
    test_support::TTemp_Folder folder;
    const std::string work = folder.Make_Folder("work dir");
    const std::string out = folder.Path("out.txt");
    TSpawn_Launcher launcher;
    // The shell takes the first argument after the script as $0, here the output path, and the
    // rest as "$@". Writing to a temporary name and then renaming means the output file appears
    // only when complete.
    ASSERT_TRUE(launcher.Start("/bin/sh",
                               {"-c", "{ pwd; printf '%s\\n' \"$@\"; } > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"", out,
                                "a page with blanks.html", "it's \"quoted\""},
                               work));
    // Start does not wait for the script to end, so the test polls for up to 500 times 10 ms,
    // about 5 seconds. If the file never appears, the comparison below fails.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(folder.Read("out.txt"), work + "\na page with blanks.html\nit's \"quoted\"\n");
}

TEST(Spawn_Launcher, Reports_A_Program_That_Cannot_Start) {
    TSpawn_Launcher launcher;
    EXPECT_FALSE(launcher.Start("/nonexistent/program", {"x"}, ""));
    // The shell itself exists, so this shows that a working folder that cannot be entered also
    // makes Start return false.
    EXPECT_FALSE(launcher.Start("/bin/sh", {"-c", "true"}, "/nonexistent/folder"));
    EXPECT_FALSE(launcher.Start("", {}, ""));
}

}  // namespace
}  // namespace brindle
