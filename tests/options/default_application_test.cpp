/*
 * Checks how the program that opens HTML files is found on a Linux desktop. The extension gives a
 * MIME type, xdg-mime names a desktop file for it, that file is searched for in the data folders,
 * and the program in its Exec line must prove to be an executable file. If a step fails, the
 * result is an empty string. The steps are tested singly and then joined, with a scripted answer
 * in place of xdg-mime; Run_Program is tested with real processes.
 */
#include "options/default_application.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "options/options_test_files.h"

namespace brindle {
namespace {

TEST(Service_Name, Is_The_File_Name_Without_Folder_And_Extension) {
    // Just the last suffix goes, so archive.tar.gz gives archive.tar. A dot in a folder name, as
    // in app.d, is left out of account, and a colon does not separate folders.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/opt/netscape/netscape.exe", "netscape"},
        {"/usr/lib/firefox/firefox.sh", "firefox"},
        {"/usr/bin/google-chrome-stable", "google-chrome-stable"},
        {"/opt/app.d/run", "run"},
        {"/opt/app/archive.tar.gz", "archive.tar"},
        {"iexplore.exe", "iexplore"},
        {"/opt/a:b/c", "c"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Service_Name(c.path), c.name) << c.path;
}

TEST(Mime_Type_Of, Knows_Only_HTML) {
    EXPECT_EQ(Mime_Type_Of(".html"), "text/html");
    EXPECT_EQ(Mime_Type_Of(".HTM"), "text/html");
    EXPECT_EQ(Mime_Type_Of(".gif"), "");
    // The leading dot is required, while case is ignored.
    EXPECT_EQ(Mime_Type_Of("html"), "");
}

TEST(Desktop_Exec_Program, Takes_The_Program_Of_The_Desktop_Entry) {
    // Escapes are undone in two passes: in the file, two backslashes and a quote become one
    // backslash and a quote, then a bare quote inside the quoted program. An env prefix with its
    // assignments is skipped, and keys such as Exec[de] and TryExec do not stand in for Exec. An
    // Exec line counts only within the Desktop Entry group, wherever that group stands.
    const struct {
        const char* text;
        const char* program;
    } cases[] = {
        {"[Desktop Entry]\nName=Firefox\nExec=firefox %u\n", "firefox"},
        {"[Desktop Entry]\nExec=\"/opt/Test Browser/browser\" --new-window %U\n",
         "/opt/Test Browser/browser"},
        {"[Desktop Entry]\nExec=\"/opt/My\\sApp/run\" %U\n", "/opt/My App/run"},
        {"[Desktop Entry]\nExec=\"/opt/say \\\\\"hi\\\\\"/run\"\n", "/opt/say \"hi\"/run"},
        {"[Desktop Entry]\nExec=env BAMF_HINT=/x.desktop LANG=C /snap/bin/firefox %u\n", "/snap/bin/firefox"},
        {"[Desktop Entry]\nExec[de]=nein\nTryExec=no\n  Exec = chromium %U\n", "chromium"},
        {"[Desktop Entry]\nName=No program\n[Desktop Action new-window]\nExec=firefox --new-window\n", ""},
        {"[Desktop Action x]\nExec=wrong\n[Desktop Entry]\nExec=right %f\n", "right"},
        {"[Desktop Entry]\nExec=\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Desktop_Exec_Program(c.text), c.program) << c.text;
}

/// A desktop with data and program folders of its own and a scripted answer
/// from xdg-mime.
class Default_Application_Test : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"home/applications", "system/applications", "bin"})
            std::filesystem::create_directories(folder / name);
        // The order is the order of preference: the user's folder comes before the system's.
        lookup.Data_Folders = {folder / "home", folder / "system"};
        // The first folder is not created, so the search must pass over a missing one.
        lookup.Program_Folders = {folder / "nothing", folder / "bin"};
        // The function reads answer when it is called, so a test can set or change it after SetUp.
        // An empty optional plays a helper that failed, as opposed to one that printed nothing.
        lookup.Run = [this](const std::vector<std::string>& arguments) -> std::optional<std::string> {
            calls.push_back(arguments);
            return answer;
        };
    }

    std::string Make_Program(const std::string& name) {
        // Needs execute permission, set below, because a program without it is refused.
        const std::string path = folder / name;
        Write_Text(path, "#!/bin/sh\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }

    void Make_Desktop_File(const std::string& name, const std::string& exec) {
        // The name may hold a folder, such as vendor, that SetUp did not make.
        std::filesystem::create_directories(std::filesystem::path(folder / name).parent_path());
        // The exec text is written as given, so the caller must quote a path with spaces.
        Write_Text(folder / name, "[Desktop Entry]\nType=Application\nExec=" + exec + "\n");
    }

    TTemp_Folder folder;
    TDesktop_Lookup lookup;
    std::optional<std::string> answer;
    std::vector<std::vector<std::string>> calls;
};

TEST_F(Default_Application_Test, Asks_The_Mime_Database_And_Takes_The_Program_Of_The_Desktop_File) {
    const std::string program = Make_Program("bin/web browser");
    Make_Desktop_File("system/applications/test-browser.desktop", "\"" + program + "\" %u");
    // The answer ends in a line break, as a command's output does; it must be cut off before the
    // name is used.
    answer = "test-browser.desktop\n";
    EXPECT_EQ(Default_Application(".html", lookup), program);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-mime", "query", "default", "text/html"}));
}

TEST_F(Default_Application_Test, Finds_A_Program_Without_A_Folder_In_The_Program_Folders) {
    const std::string program = Make_Program("bin/browser");
    Make_Desktop_File("system/applications/browser.desktop", "browser %U");
    // The answer may be a list parted by semicolons. The first entry is taken here; other.desktop
    // does not exist.
    answer = "browser.desktop;other.desktop\n";
    EXPECT_EQ(Default_Application(".htm", lookup), program);
}

TEST_F(Default_Application_Test, Prefers_The_Users_Desktop_Files_And_Follows_Dashes_Into_Folders) {
    const std::string mine = Make_Program("bin/mine");
    Make_Program("bin/theirs");
    Make_Desktop_File("system/applications/vendor-browser.desktop", "theirs");
    // The id vendor-browser.desktop also stands for vendor/browser.desktop. This match in the
    // user's folder wins although the system folder has a file of exactly the id's name, so the
    // folder's rank counts before the spelling.
    Make_Desktop_File("home/applications/vendor/browser.desktop", "mine");
    answer = "vendor-browser.desktop";
    EXPECT_EQ(Default_Application(".html", lookup), mine);
}

TEST_F(Default_Application_Test, Is_Empty_When_The_Desktop_Cannot_Say) {
    // This program and its desktop file are sound, so the rows browser and relative.desktop fail
    // for the form of the id or path, not for want of a program.
    Make_Program("bin/browser");
    // Written without the chmod that Make_Program does.
    Write_Text(folder / "bin/not-executable", "");
    Make_Desktop_File("system/applications/browser.desktop", "browser");
    Make_Desktop_File("system/applications/plain.desktop", folder / "bin/not-executable");
    Make_Desktop_File("system/applications/gone.desktop", "/nonexistent/program");
    Make_Desktop_File("system/applications/relative.desktop", "bin/browser");
    const struct {
        std::optional<std::string> answer;
        const char* why;
    } cases[] = {
        {std::nullopt, "xdg-mime failed"},
        {"", "no association"},
        {"missing.desktop", "no such desktop file"},
        {"browser", "not a desktop file id"},
        {"../system/applications/browser.desktop", "ids are plain names"},
        {"plain.desktop", "the program is not executable"},
        {"gone.desktop", "the program does not exist"},
        {"relative.desktop", "a relative program path"},
    };
    for (const auto& c : cases) {
        answer = c.answer;
        EXPECT_EQ(Default_Application(".html", lookup), "") << c.why;
    }
}

TEST_F(Default_Application_Test, Asks_Nothing_For_Other_Extensions) {
    EXPECT_EQ(Default_Application(".gif", lookup), "");
    // An extension without a MIME type ends the search before a process is started.
    EXPECT_TRUE(calls.empty());
}

TEST(Run_Program, Passes_Arguments_As_They_Are_And_Returns_The_Output) {
    // The final line break is kept; trimming is left to the caller.
    EXPECT_EQ(Run_Program({"echo", "hello"}, std::chrono::seconds(10)), "hello\n");
    // No shell sees the arguments: its special characters stay plain text.
    EXPECT_EQ(Run_Program({"printf", "%s", "a b; echo $HOME `id` > x"}, std::chrono::seconds(10)),
              "a b; echo $HOME `id` > x");
}

TEST(Run_Program, Fails_For_A_Missing_Program_An_Error_Status_Or_A_Hang) {
    EXPECT_EQ(Run_Program({"brindle-no-such-program"}, std::chrono::seconds(10)), std::nullopt);
    EXPECT_EQ(Run_Program({}, std::chrono::seconds(10)), std::nullopt);
    // Output from a program that ends with an error is dropped, even though it arrived.
    EXPECT_EQ(Run_Program({"sh", "-c", "echo partial; exit 3"}, std::chrono::seconds(10)), std::nullopt);
    // Here $$ is the shell's own process number, so it dies by a signal and has no exit status.
    EXPECT_EQ(Run_Program({"sh", "-c", "kill -9 $$"}, std::chrono::seconds(10)), std::nullopt);
    // The limit of 200 milliseconds ends a sleep of 30 seconds. In the next case the output closes
    // at once, so the limit must also cover the wait for the process to end.
    EXPECT_EQ(Run_Program({"sleep", "30"}, std::chrono::milliseconds(200)), std::nullopt);
    // A helper that closes its output but goes on running is stopped as well.
    EXPECT_EQ(Run_Program({"sh", "-c", "exec >&-; sleep 30"}, std::chrono::milliseconds(200)), std::nullopt);
}

}  // namespace
}  // namespace brindle
