// End-to-end runs of brindle-check on the small sites of tests/data/links:
// links, anchors, depth and the site root as browsers read them.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace brindle {
namespace {

// Runs the built checker as a separate process on small sites and compares what it prints with
// expected results written out in full. Run builds one shell command, starts it and collects its
// standard output. Lines runs it the same way and filters that text down to the tree, the messages
// and the closing summary. The text test compares whole filtered lists, while the JSON test parses
// the raw output and then repeats the run to compare it byte for byte. Both rely on the options
// file that the constructor puts in the temporary folder before a test body starts.
class Links_Check : public testing::Test {
protected:
    // Config is declared last in the class but is already built when this body runs, because
    // members are constructed before the constructor body.
    Links_Check() { Config.Write("links.ini", "[HTML]\nInspection=1\nLinks=1\n"); }

    /// Runs the checker from the source folder with broken links reported
    /// and a configuration folder of its own; gives its standard output.
    std::string Run(const std::string& arguments) const {
        // The cd comes first because the arguments name sites relative to the source folder, and
        // the && keeps the checker from starting if it fails. Paths from Config are used after the
        // cd, so they have to be absolute. They are quoted but `arguments` is not, so the shell
        // splits it into separate words.
        const std::string command = "cd '" BRINDLE_SOURCE_DIR "' && XDG_CONFIG_HOME='" +
                                    Config.Path("config") + "' HOME='" + Config.Path() +
                                    "' '" BRINDLE_CHECK_PROGRAM "' --options '" + Config.Path("links.ini") +
                                    "' " + arguments + " 2>/dev/null";
        std::string out;
        FILE* pipe = ::popen(command.c_str(), "r");
        // An empty result also stands for a shell that could not be started; the comparisons then
        // fail instead of passing unnoticed.
        if (pipe == nullptr) return out;
        std::array<char, 4096> buffer{};
        // Appends exactly the n bytes read, since the last block is usually short and the buffer
        // has no terminating null. The loop ends when fread gives 0.
        for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            out.append(buffer.data(), n);
        ::pclose(pipe);
        return out;
    }

    /// The lines of the output, without empty lines, report headings and the
    /// list of broken links (which the tree and the messages show here too).
    std::vector<std::string> Lines(const std::string& arguments) const {
        std::vector<std::string> lines;
        std::istringstream in(Run(arguments));
        // Remembers between lines whether the reader is inside the list that is left out.
        bool in_broken_links = false;
        for (std::string line; std::getline(in, line);) {
            if (line == "Broken links:") in_broken_links = true;
            if (in_broken_links) {
                // The heading lacks this text, so skipping goes on from it until a line containing
                // " missing target", which also matches the plural. That closing line is itself
                // dropped by the continue below, and normal reading resumes after it. Without such
                // a line everything up to the end is dropped, the summary included.
                in_broken_links = line.find(" missing target") == std::string::npos;
                continue;
            }
            if (!line.empty() && !line.starts_with("HTML Validation report")) lines.push_back(line);
        }
        return lines;
    }

    // googletest builds a new fixture for each test, so the two tests never share this folder,
    // while the runs inside one test do.
    test_support::TTemp_Folder Config;
};

using Lines_List = std::vector<std::string>;

TEST_F(Links_Check, Reads_Links_As_Browsers_Do) {
    const struct {
        const char* Arguments;
        // Order and indentation count: a link of the start page is indented by six spaces, a link
        // one level deeper by twelve. The file total can be checked by hand: the schemes case has
        // the start page plus ten different links, giving 11, while in the folders case howto/ and
        // howto#steps add nothing to howto, giving 3.
        Lines_List Expected;
    } cases[] = {
        {"--depth 0 tests/data/links/schemes/index.html",
         {"[page] tests/data/links/schemes/index.html (Schemes)", "      [remote] javascript:void(0)",
          "      [remote] tel:+441234567", "      [remote] data:text/plain,hello",
          "      [remote] about:blank", "      [remote] chrome://settings",
          "      [remote] irc://irc.example.org/site", "      [remote] //cdn.example.org/page.html",
          "      [remote] http://www.example.org/", "      [missing-page] c++/notes.html",
          "      [missing-page] 1st:page.html",
          "[Row:10,Col:1] :  Error URL Not Found: URL \"c++/notes.html\"",
          "[Row:11,Col:1] :  Error URL Not Found: URL \"1st:page.html\"",
          "Site Exploration Complete; 11 files with 2 Warnings."}},
        {"--depth 0 tests/data/links/escapes/index.html",
         {"[page] tests/data/links/escapes/index.html (Escapes)", "      [page] my%20page.html (My page)",
          "      [anchor] caf%C3%A9.html#menu (Cafe)", "      [missing-page] a%2Fb.html",
          "      [missing-page] nul%00.html", "      [page] 100%.html (Per cent)",
          "[Row:4,Col:1] :  Error URL Not Found: URL \"a%2Fb.html\"",
          "[Row:5,Col:1] :  Error URL Not Found: URL \"nul%00.html\"",
          "Site Exploration Complete; 6 files with 2 Warnings."}},
        {"--depth 0 tests/data/links/folders/index.html",
         {"[page] tests/data/links/folders/index.html (Folders)", "      [page] howto (Howto)",
          "      [repeated] howto/", "      [anchor] howto#steps", "      [missing-page] nothing",
          "[Row:5,Col:1] :  Error URL Not Found: URL \"nothing\"",
          "Site Exploration Complete; 3 files with 1 Warning."}},
        {"--depth 0 tests/data/links/ids/index.html",
         {"[page] tests/data/links/ids/index.html (Ids)", "      [anchor] #intro", "      [anchor] #usage",
          "      [anchor] #", "      [missing-anchor] #gone",
          "Site Exploration Complete; 1 files with No Inspection comments."}},
        {"--depth 0 tests/data/links/anchors/index.html",
         {"[page] tests/data/links/anchors/index.html (Anchors)", "      [page] later.html (Later)",
          "      [anchor] other.html#there (Other)", "      [anchor] other.html#NAMED",
          "      [missing-anchor] other.html#gone", "      [anchor] other.html#",
          "[Row:5,Col:1] :  Error Anchor name not found in page at URL \"other.html#gone\"",
          "[Row:2,Col:1] :  Error Anchor name not found in page at URL \"other.html#missing\"",
          "Site Exploration Complete; 3 files with 2 Warnings."}},
        {"--depth 1 tests/data/links/depth/index.html",
         {"[page] tests/data/links/depth/index.html (Home)", "      [page] b.html (B)",
          "            [page] c.html (C)", "      [page] c.html (C)", "            [page] d.html (D)",
          "            [repeated] index.html",
          "Site Exploration Complete; 4 files with No Inspection comments."}},
        {"--depth 9 tests/data/links/site_root/docs/index.html",
         {"[page] tests/data/links/site_root/docs/index.html (Docs)", "      [missing-image] /img/logo.gif",
          "      [missing-page] /license.html", "      [missing-page] /docs/",
          "[Row:2,Col:1] :  Error URL Not Found: URL \"/img/logo.gif\"",
          "[Row:3,Col:1] :  Error URL Not Found: URL \"/license.html\"",
          "[Row:4,Col:1] :  Error URL Not Found: URL \"/docs/\"",
          "Site Exploration Complete; 3 files with 3 Warnings."}},
        {"--depth 9 --site-root tests/data/links/site_root tests/data/links/site_root/docs/index.html",
         {"[page] tests/data/links/site_root/docs/index.html (Docs)", "      [image] /img/logo.gif",
          "      [page] /license.html (Licence)", "            [repeated] /docs/index.html",
          "      [repeated] /docs/", "Site Exploration Complete; 2 files with No Inspection comments."}},
    };
    for (const auto& test : cases) {
        // Names the failing case in the report, as the comparison below is the same line for all
        // of them. EXPECT_EQ lets the remaining cases run after a failure.
        SCOPED_TRACE(test.Arguments);
        EXPECT_EQ(Lines(test.Arguments), test.Expected);
    }
}

TEST_F(Links_Check, Json_Says_The_Same_And_Every_Run_Is_Alike) {
    const std::string arguments = "--format json --depth 0 tests/data/links/anchors/index.html";
    const std::string first = Run(arguments);
    // Throws on empty or malformed output, which googletest reports as a failure of this test.
    const nlohmann::json document = nlohmann::json::parse(first);
    // Has to be an ASSERT: indexing a const array past its end is undefined in nlohmann::json, so
    // the test must stop before pages[1] is read if pages are lacking.
    ASSERT_EQ(document["pages"].size(), 3u);
    EXPECT_EQ(document["pages"][1]["messages"][0]["text"],
              "Anchor name not found in page at URL \"other.html#missing\"");
    // Lines count from 0 in the JSON, so this 1 is the same place as Row:2 for other.html#missing
    // in the text output.
    EXPECT_EQ(document["pages"][1]["messages"][0]["start"]["line"], 1);
    // Children keep the order of the text tree: index 3 is the fourth link, other.html#gone, after
    // later.html, other.html#there and other.html#NAMED.
    EXPECT_EQ(document["tree"][0]["children"][3]["icon"], "missing-anchor");
    // The pages are read ahead on another thread; what is reported does not
    // depend on which page was ready first.
    for (int run = 0; run < 5; ++run) EXPECT_EQ(Run(arguments), first);
}

}  // namespace
}  // namespace brindle
