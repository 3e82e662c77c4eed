// End-to-end runs of the brindle-check program on the bundled sample site.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "check_run.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace brindle {
namespace {

using test_support::TRun;

// gtest builds a new fixture for each test, so the runs of one test share a folder while no file
// carries over to the next test. Tests also place their own sites, pipes and options files in it;
// the checker looks for the user's options at config/Brindle.Ini inside.
class Brindle_Check : public testing::Test {
protected:
    /// Runs the checker with a configuration folder of its own.
    TRun Run(const std::string& arguments) const { return test_support::Run_Check(Config, arguments); }

    test_support::TTemp_Folder Config;
};

// Compares whole lines, so the indent of a tree node is checked along with its text: six spaces
// for a level, none for the root. A link of the root page thus starts with six spaces, and a link
// of a page it links to with twelve.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(Brindle_Check, Prints_The_Tree_The_Messages_And_The_Status) {
    const TRun run = Run("--depth 9 examples/index.html");
    EXPECT_EQ(run.Exit_Code, 1) << "the sample site has errors";
    const auto lines = run.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "[page] examples/index.html (Millbrook Allotment Society)");
    EXPECT_EQ(lines.back(), "Site Exploration Complete; 15 files with 6 Errors, 17 Warnings.");
    // Every kind of node, each at its place in the tree.
    for (const char* node : {"      [page] about.html (About the Society)",
                             "            [repeated] index.html",
                             "      [missing-page] members.html",
                             "      [remote] http://www.example.org/seeds",
                             "      [image] images/logo.gif",
                             "      [missing-image] images/banner.jpg",
                             "      [anchor] #welcome",
                             "      [missing-anchor] #harvest",
                             "      [mail] mailto:secretary@millbrook.example",
                             "      [file] files/rules.txt",
                             "      [missing-file] files/minutes.zip",
                             "      [page] calendar.htm (Sowing calendar)",
                             "                        [anchor] #TOP"})
        EXPECT_TRUE(Contains(lines, node)) << node;
    // The tree names the root as it was given, the report by absolute path. BRINDLE_SOURCE_DIR is
    // a string literal, joined to its neighbours at compile time.
    EXPECT_TRUE(Contains(lines, "HTML Validation report for Page : " BRINDLE_SOURCE_DIR "/examples/news/2026.html"));
    EXPECT_TRUE(Contains(lines, "[Row:6,Col:31] :  Error Bad combination of attributes and values:<A HREF=>"));
    EXPECT_TRUE(run.Err.empty()) << run.Err;
}

// The engine keeps a page's notice as data; the checker prints it on standard
// error as "Caption: Text", as it meets the page, and goes on.
TEST_F(Brindle_Check, Prints_The_Notice_Of_A_Page_Whose_File_Cannot_Be_Looked_At) {
    namespace fs = std::filesystem;
    test_support::TTemp_Folder site;
    const std::string root = site.Write("index.html", "<TITLE>Home</TITLE><A HREF=locked/a.html>a</A>");
    const std::string locked = site.Write("locked/a.html", "<TITLE>A</TITLE>");
    // Both files have to be written before this takes every right on the folder away. Without
    // search permission on locked, even looking up a.html in it fails.
    fs::permissions(site.Path("locked"), fs::perms::none);
    // Another user has to get through the site folder and read the root page, or the run would end
    // at the root instead of at the locked link.
    fs::permissions(site.Path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(root, fs::perms::owner_all | fs::perms::others_read);
    // Permissions do not bind the superuser: under root this runs as nobody.
    const bool printed = test::Holds_Unprivileged([&] {
        // Created inside the lambda, so that it belongs to the user the checker runs as; the
        // fixture's Config was made before the switch.
        const test_support::TTemp_Folder config;
        const TRun run = test_support::Run_Check(config, "--depth 1 '" + root + "'");
        return run.Exit_Code == 1 &&
               run.Err == "Error opening file: Brindle trapped an exception accessing " + locked +
                              " possibly due to competing Explore processes.\n" &&
               run.Out.find("Unable to read " + locked + ": Permission denied") != std::string::npos;
    });
    // Given back before the site is cleared up: an ordinary user cannot list or empty a folder
    // without rights, so removing it would fail.
    fs::permissions(site.Path("locked"), fs::perms::owner_all);
    EXPECT_TRUE(printed);
}

TEST_F(Brindle_Check, Every_Check_Finds_Something_In_The_Sample_Site) {
    const TRun run = Run("--options examples/all-checks.ini examples/index.html");
    // Fragments rather than whole messages, since the tags, names and numbers around them vary: ">
    // enclosing <" matches that message for whatever pair of elements the site holds.
    for (const char* text :
         {"Unexpected Character", "Bad combination of attributes and values", "Invalid value for attribute",
          "Unrecognized Tag or bad syntax", "Close Tag without matching Open", "Open Tag without matching Close",
          "String without closing quote", "Tag outside permitted standards", "Tag deprecated (use <PRE> instead)",
          "Consider using the ALT attribute with Image",
          "Use HEIGHT and WIDTH attributes with Image to speed page render",
          "Consider providing a <NOFRAMES> alternative", "Redundant <P> tag - use <BR> for a line break",
          "Consider using Logical Elements (e.g.<EM>) in place of Physical (e.g.<I>)",
          "Consider use of end tags, even where optional", "There are no outbound links from this page",
          "You should provide a <TITLE> for the page", "Relative URLs to local files are easier to maintain",
          "URL Not Found: URL \"", "tag will be ignored by", "> enclosing <", "enclosing free text",
          "is non-standard HTML", "Typical download time (at 9600) will be"})
        EXPECT_NE(run.Out.find(text), std::string::npos) << text;
}

TEST_F(Brindle_Check, Exit_Status_Follows_The_Fail_Level) {
    // The same run gives 0 at never and 1 at warning, so the status follows the level and not the
    // findings alone. calendar.html gives 0 even at hint, the level that counts the most kinds,
    // and the last line leaves the level at its default.
    EXPECT_EQ(Run("--depth 9 --fail-on never examples/index.html").Exit_Code, 0);
    EXPECT_EQ(Run("--depth 9 --fail-on warning examples/index.html").Exit_Code, 1);
    EXPECT_EQ(Run("--depth 0 --fail-on hint examples/calendar.html").Exit_Code, 0);
    EXPECT_EQ(Run("--depth 0 examples/calendar.html").Exit_Code, 0);
}

TEST_F(Brindle_Check, Quiet_Prints_Only_The_Status) {
    const TRun run = Run("--quiet --depth 0 examples/index.html");
    EXPECT_EQ(run.Lines(), (std::vector<std::string>{"Site Exploration Complete; 10 files with 1 Error, 13 Warnings."}));
}

TEST_F(Brindle_Check, Depth_Zero_Follows_No_Link_Of_The_Linked_Pages) {
    const auto lines = Run("--depth 0 examples/index.html").Lines();
    // Depth 0 shows the root and its links, which is two levels. Testing for exactly twelve spaces
    // before the bracket is enough, as a deeper node would have to stand under one of the third
    // level.
    for (const std::string& line : lines)
        EXPECT_FALSE(line.starts_with("            [")) << "no third level at depth 0: " << line;
}

TEST_F(Brindle_Check, Json_Holds_The_Same_Content) {
    const TRun run = Run("--depth 9 --format json examples/index.html");
    const nlohmann::json document = nlohmann::json::parse(run.Out);
    EXPECT_EQ(document["status"], "Site Exploration Complete; 15 files with 6 Errors, 17 Warnings.");
    EXPECT_EQ(document["complete"], true) << "the exploration ran to its end";
    ASSERT_EQ(document["tree"].size(), 1u);
    EXPECT_EQ(document["tree"][0]["text"], "examples/index.html (Millbrook Allotment Society)");
    EXPECT_EQ(document["tree"][0]["icon"], "page");
    // Every page the status counts, those whose files are missing (or that
    // are remote, and not read) too.
    ASSERT_EQ(document["pages"].size(), 15u);
    std::vector<std::string> missing;
    for (const auto& page : document["pages"])
        if (!page["exists"].get<bool>()) missing.push_back(page["path"]);
    // The order counts too: the list keeps that of the pages array. The remote address is in it
    // because a page that is not fetched has exists set to false.
    EXPECT_EQ(missing, (std::vector<std::string>{"/srv/millbrook/old/index.html",
                                                 BRINDLE_SOURCE_DIR "/examples/members.html",
                                                 "http://www.example.org/seeds"}));
    const nlohmann::json* news = nullptr;
    // Bound by reference, so news points into document and stays valid after the loop; a copy
    // would be gone after its pass.
    for (const auto& page : document["pages"])
        if (page["path"] == BRINDLE_SOURCE_DIR "/examples/news/2026.html") news = &page;
    ASSERT_NE(news, nullptr);
    EXPECT_EQ((*news)["title"], "News of 2026");
    const auto& first = (*news)["messages"][0];
    EXPECT_EQ(first["severity"], "Error");
    EXPECT_EQ(first["text"], "Unexpected Character:\"");
    EXPECT_EQ(first["start"]["line"], 4);
    EXPECT_EQ(first["start"]["column"], 34);
}

TEST_F(Brindle_Check, Json_Replaces_Bytes_That_Are_Not_UTF8) {
    // A Latin-1 title and a broken link whose file name is not UTF-8 either.
    const std::string root = Config.Write("site/index.html",
                                          "<HTML><HEAD><TITLE>Caf\xE9</TITLE></HEAD>\n"
                                          "<BODY><A HREF=\"men\xFC.html\">x</A></BODY></HTML>\n");
    const TRun text = Run("--depth 1 '" + root + "'");
    const TRun run = Run("--depth 1 --format json '" + root + "'");
    EXPECT_EQ(run.Exit_Code, text.Exit_Code) << run.Err;
    // The parser refuses invalid UTF-8, so a raw E9 byte in the output would already fail here.
    const nlohmann::json document = nlohmann::json::parse(run.Out);
    ASSERT_EQ(document["pages"].size(), 2u) << "the root and the missing page";
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character; the single byte E9 becomes
    // these three.
    EXPECT_EQ(document["pages"][0]["title"], "Caf\xEF\xBF\xBD");
    EXPECT_EQ(document["pages"][1]["path"], Config.Path("site/men\xEF\xBF\xBD.html"));
    EXPECT_EQ(document["pages"][1]["exists"], false);
    EXPECT_NE(run.Out.find("men\xEF\xBF\xBD.html"), std::string::npos) << "the broken link is shown";
    EXPECT_EQ(document["status"], text.Lines().back());
}

TEST_F(Brindle_Check, A_Double_Quote_In_Text_Or_A_Comment_Hides_No_Link) {
    // The links must appear as nodes although double quotes stand in the page's text or comments;
    // a scanner that took such a quote for the start of a string would run over them. The last
    // link keeps the > in its name, so it is not cut off at that character either.
    const TRun run = Run("--depth 9 --options examples/all-checks.ini tests/data/text_quotes/index.html");
    const auto lines = run.Lines();
    for (const char* line :
         {"      [missing-page] gone.html", "      [page] there.html (There)",
          "      [missing-page] disk>5.html", "[Row:5,Col:4] :  Error URL Not Found: URL \"gone.html\"",
          "[Row:9,Col:17] :  Error URL Not Found: URL \"disk>5.html\""})
        EXPECT_TRUE(Contains(lines, line)) << line;
    // The script ends at its end tag, whatever quote it left open.
    for (const auto& line : lines) EXPECT_EQ(line.find("without matching"), std::string::npos) << line;
}

TEST_F(Brindle_Check, Columns_Count_Characters_On_UTF8_Pages_And_Bytes_On_Others) {
    const TRun text = Run("--depth 9 tests/data/utf8_columns/index.html");
    const auto lines = text.Lines();
    // Returns the first three lines under a page's report header, so the caller has to expect at
    // least three there. An unknown page gives an empty list, and the comparison then fails with
    // readable output instead of reading past the end.
    const auto report_of = [&lines](const std::string& page) {
        const auto header = std::find(
            lines.begin(), lines.end(),
            "HTML Validation report for Page : " BRINDLE_SOURCE_DIR "/tests/data/utf8_columns/" + page);
        return header == lines.end() ? std::vector<std::string>()
                                     : std::vector<std::string>(header + 1, header + 4);
    };
    // "<P>Grüße aus Köln 😀 <FOO>": F is character 22 and byte 28.
    EXPECT_EQ(report_of("index.html"),
              (std::vector<std::string>{
                  "[Row:3,Col:1] :  Warning Element <BODY> enclosing <FOO> is non-standard HTML",
                  "[Row:4,Col:22] :  Warning Unrecognized Tag or bad syntax:<FOO>",
                  "[Row:4,Col:29] :  Warning Unrecognized Tag or bad syntax:<FOO>"}));
    // In Latin-1 every byte is a character.
    EXPECT_EQ(report_of("latin1.html"),
              (std::vector<std::string>{
                  "[Row:3,Col:1] :  Warning Element <BODY> enclosing <FOO> is non-standard HTML",
                  "[Row:4,Col:20] :  Warning Unrecognized Tag or bad syntax:<FOO>",
                  "[Row:4,Col:27] :  Warning Unrecognized Tag or bad syntax:<FOO>"}));

    const TRun json = Run("--depth 9 --format json tests/data/utf8_columns/index.html");
    const nlohmann::json document = nlohmann::json::parse(json.Out);
    ASSERT_EQ(document["pages"].size(), 2u);
    const auto& message = document["pages"][0]["messages"][1];
    EXPECT_EQ(message["text"], "Unrecognized Tag or bad syntax:<FOO>");
    // Offsets count characters too, two for every line end.
    EXPECT_EQ(message["start"], (nlohmann::json{{"line", 3}, {"column", 22}, {"offset", 72}}));
    // The finish is inclusive and the brackets are left out: FOO takes columns 22, 23 and 24, so
    // the offset is 72 + 2 = 74.
    EXPECT_EQ(message["finish"], (nlohmann::json{{"line", 3}, {"column", 24}, {"offset", 74}}));
    EXPECT_EQ(document["pages"][1]["messages"][1]["start"],
              (nlohmann::json{{"line", 3}, {"column", 20}, {"offset", 70}}));
}

TEST_F(Brindle_Check, Reports_Usage_Errors_And_Unreadable_Roots) {
    // Each message is a fragment looked for on standard error. Devices, folders and missing files
    // fail for different reasons, so the texts differ; /dev/zero has no end, and a checker that
    // tried to read all of it would not finish.
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"", "no root page given"},
        {"--depth 12 examples/index.html", "--depth takes a number from 0 to 9"},
        {"--format xml examples/index.html", "unknown format 'xml'"},
        {"--bogus examples/index.html", "unknown option '--bogus'"},
        {"examples/nothing-here.html", "cannot read root 'examples/nothing-here.html'"},
        {"examples", "is a folder, not a page"},
        {"/dev/null", "cannot read root '/dev/null': not a regular file"},
        {"--options examples/none.ini examples/index.html",
         "cannot read options file 'examples/none.ini': No such file or directory"},
        {"--options examples examples/index.html", "cannot read options file 'examples': Is a directory"},
        {"--options /dev/zero examples/index.html",
         "cannot read options file '/dev/zero': not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const TRun run = Run(c.arguments);
        EXPECT_EQ(run.Exit_Code, 2);
        EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
        EXPECT_TRUE(run.Out.empty());
    }
    EXPECT_EQ(Run("--help").Exit_Code, 0);
    const TRun version = Run("--version");
    EXPECT_EQ(version.Exit_Code, 0);
    EXPECT_TRUE(version.Out.starts_with("brindle-check ")) << version.Out;
}

TEST_F(Brindle_Check, A_Pipe_As_Root_Or_Options_File_Never_Holds_It_Up) {
    // Opening a pipe for reading in the ordinary way blocks until some program opens it for
    // writing, and here none does. A checker that did so before looking at the kind of file would
    // hang, and the test with it.
    ASSERT_EQ(::mkfifo(Config.Path("pipe.html").c_str(), 0600), 0);
    const TRun root = Run("'" + Config.Path("pipe.html") + "'");
    EXPECT_EQ(root.Exit_Code, 2);
    EXPECT_NE(root.Err.find("not a regular file"), std::string::npos) << root.Err;

    // A file named by --options must be usable, so the run ends with status 2. The user's own file
    // further down is optional: there the run goes on with the defaults and status 0.
    const TRun named = Run("--options '" + Config.Path("pipe.html") + "' examples/calendar.html");
    EXPECT_EQ(named.Exit_Code, 2);
    EXPECT_NE(named.Err.find("cannot read options file"), std::string::npos) << named.Err;

    // The user's own options file: said on standard error, and the defaults used.
    std::filesystem::create_directories(Config.Path("config"));
    ASSERT_EQ(::mkfifo(Config.Path("config/Brindle.Ini").c_str(), 0600), 0);
    const TRun defaults = Run("--depth 0 examples/calendar.html");
    EXPECT_EQ(defaults.Exit_Code, 0) << defaults.Err;
    EXPECT_EQ(defaults.Err, "Options file not read: The options file " + Config.Path("config/Brindle.Ini") +
                                " was not read (not a regular file); the default options are used.\n");
    // The pipe has to go first, as create_symlink fails on a name that exists. The link then shows
    // that the kind of the target counts, not that of the link.
    std::filesystem::remove(Config.Path("config/Brindle.Ini"));
    std::filesystem::create_symlink("/dev/zero", Config.Path("config/Brindle.Ini"));
    const TRun zero = Run("--depth 0 examples/calendar.html");
    EXPECT_EQ(zero.Exit_Code, 0) << zero.Err;
    EXPECT_NE(zero.Err.find("not a regular file"), std::string::npos) << zero.Err;
}

TEST_F(Brindle_Check, Pages_Over_The_Size_Limit_Of_The_Options_File_Are_Not_Read) {
    const std::string options = Config.Write("small.ini", "[Exploration]\nMaxPageMB=1\n");
    // 1 MB is 1,048,576 bytes here and the file has 1,048,577, so one byte too many is enough to
    // be refused.
    const std::string large = Config.Write("site/large.html", std::string(1024 * 1024 + 1, ' '));
    const TRun root = Run("--options '" + options + "' '" + large + "'");
    EXPECT_EQ(root.Exit_Code, 2);
    EXPECT_EQ(root.Err,
              "brindle-check: cannot read root '" + large + "': larger than the page size limit of 1 MB\n");

    const std::string index =
        Config.Write("site/index.html", "<HTML><BODY><A HREF=large.html>x</A></BODY></HTML>\n");
    // As a root the large page ends the run with 2; as a linked page it becomes a message and the
    // walk goes on. That message would count as a failure, hence --fail-on never for a status of
    // 0.
    const TRun linked = Run("--fail-on never --options '" + options + "' '" + index + "'");
    EXPECT_EQ(linked.Exit_Code, 0) << linked.Err;
    EXPECT_NE(linked.Out.find("Unable to read " + large + ": larger than the page size limit of 1 MB"),
              std::string::npos)
        << linked.Out;
}

TEST_F(Brindle_Check, A_Page_That_Cannot_Be_Read_Is_Reported_In_Both_Formats) {
    const std::string root = Config.Write("site/index.html",
                                          "<HTML><HEAD><TITLE>Home</TITLE></HEAD>\n"
                                          "<BODY><A HREF=\"pipe.html\">x</A></BODY></HTML>\n");
    ASSERT_EQ(::mkfifo(Config.Path("site/pipe.html").c_str(), 0600), 0);
    const std::string message = "Unable to read " + Config.Path("site/pipe.html") + ": not a regular file";

    const TRun text = Run("--depth 1 '" + root + "'");
    EXPECT_EQ(text.Exit_Code, 1) << "a page that cannot be read fails the check";
    EXPECT_TRUE(Contains(text.Lines(), "HTML Validation report for Page : " + Config.Path("site/pipe.html")));
    EXPECT_NE(text.Out.find(message), std::string::npos) << text.Out;
    // A system message is counted apart from errors and warnings, yet it makes the status 1 at the
    // default level.
    EXPECT_EQ(text.Lines().back(), "Site Exploration Complete; 2 files with 1 System message.");

    const TRun json = Run("--depth 1 --format json '" + root + "'");
    EXPECT_EQ(json.Exit_Code, 1);
    const nlohmann::json document = nlohmann::json::parse(json.Out);
    EXPECT_EQ(document["complete"], true);
    ASSERT_EQ(document["pages"].size(), 2u);
    const nlohmann::json& pipe = document["pages"][1];
    EXPECT_EQ(pipe["path"], Config.Path("site/pipe.html"));
    EXPECT_EQ(pipe["counts"]["system"], 1);
    ASSERT_EQ(pipe["messages"].size(), 1u);
    EXPECT_EQ(pipe["messages"][0]["severity"], "SYSTEM");
    EXPECT_EQ(pipe["messages"][0]["text"], message);
}

TEST_F(Brindle_Check, Writes_No_Options_File) {
    // A run without an options file must not create one. The second check is the stricter: the
    // folder itself must not appear, which is why the pipe test has to make it.
    Run("--depth 1 examples/index.html");
    EXPECT_FALSE(std::filesystem::exists(Config.Path("config/Brindle.Ini")));
    EXPECT_FALSE(std::filesystem::exists(Config.Path("config")));
}

}  // namespace
}  // namespace brindle
