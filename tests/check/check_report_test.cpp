// End-to-end runs of brindle-check for scripts, CI and editors: the exit
// status and what each --fail-on level counts, the report of broken links,
// the compiler-style format and the conventions of command-line programs.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "check_run.h"
#include "support/temp_folder.h"

namespace brindle {
namespace {

using test_support::TRun;

#define BROKEN_SITE BRINDLE_SOURCE_DIR "/tests/data/broken_links"

class Check_Report : public testing::Test {
protected:
    TRun Run(const std::string& arguments) const { return test_support::Run_Check(Config, arguments); }

    /// Runs on the fixture with every kind of broken link, one level deep,
    /// with a message limit of two and images and other files hidden.
    TRun Run_Broken(const std::string& arguments) const {
        return Run("--depth 0 --options tests/data/broken_links/limits.ini " + arguments +
                   " tests/data/broken_links/index.html");
    }

    test_support::TTemp_Folder Config;
};

// The lines of `lines` from the one equal to `first` up to the first empty line.
std::vector<std::string> Block_From(const std::vector<std::string>& lines, const std::string& first) {
    auto begin = std::find(lines.begin(), lines.end(), first);
    auto end = std::find(begin, lines.end(), std::string());
    return {begin, end};
}

// A place and a message as Vim's default 'errorformat' pattern
// "%f:%l:%c: %m" reads them from a line: a file name up to the first ":"
// that a line number, ":", a column number and ": " follow.
using TQuickfix_Entry = std::tuple<std::string, int, int, std::string>;

std::optional<TQuickfix_Entry> Read_Errorformat(const std::string& line) {
    const auto digits_at = [&](std::size_t at) {
        std::size_t end = at;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
        return end;
    };
    for (std::size_t colon = line.find(':'); colon != std::string::npos; colon = line.find(':', colon + 1)) {
        if (colon == 0) continue;
        const std::size_t line_end = digits_at(colon + 1);
        if (line_end == colon + 1 || line_end >= line.size() || line[line_end] != ':') continue;
        const std::size_t column_end = digits_at(line_end + 1);
        if (column_end == line_end + 1 || line.compare(column_end, 2, ": ") != 0) continue;
        return TQuickfix_Entry{line.substr(0, colon), std::stoi(line.substr(colon + 1, line_end - colon - 1)),
                               std::stoi(line.substr(line_end + 1, column_end - line_end - 1)),
                               line.substr(column_end + 2)};
    }
    return std::nullopt;
}

TEST(Errorformat, Reads_A_Place_And_A_Message) {
    EXPECT_EQ(Read_Errorformat("/a b/c.html:12:5: error: x: y"),
              (TQuickfix_Entry{"/a b/c.html", 12, 5, "error: x: y"}));
    EXPECT_EQ(Read_Errorformat("/a/c.html: error: x"), std::nullopt);
    EXPECT_EQ(Read_Errorformat("/a/c.html:12: error: x"), std::nullopt);
}

TEST_F(Check_Report, Lists_Every_Missing_Target_With_Every_Link_To_It) {
    // The index's log is full before its third broken link and the missing
    // anchor are met; full.html's before its link to lost.html; images and
    // other files are hidden from the tree; other.html's links are below the
    // depth the tree shows. All of them are listed all the same.
    const TRun run = Run_Broken("");
    EXPECT_EQ(run.Exit_Code, 1) << run.Err;
    EXPECT_EQ(Block_From(run.Lines(), "Broken links:"),
              (std::vector<std::string>{
                  "Broken links:",
                  "[missing-file] " BROKEN_SITE "/files/none.zip",
                  "      " BROKEN_SITE "/index.html [Row:5,Col:1] files/none.zip",
                  "[missing-page] " BROKEN_SITE "/gone.html",
                  "      " BROKEN_SITE "/index.html [Row:3,Col:1] gone.html",
                  "      " BROKEN_SITE "/other.html [Row:3,Col:12] gone.html",
                  "[missing-page] " BROKEN_SITE "/lost.html",
                  "      " BROKEN_SITE "/full.html [Row:6,Col:1] lost.html",
                  "[missing-anchor] " BROKEN_SITE "/other.html#nowhere",
                  "      " BROKEN_SITE "/index.html [Row:6,Col:1] other.html#nowhere",
                  "[missing-image] " BROKEN_SITE "/pictures/none.gif",
                  "      " BROKEN_SITE "/index.html [Row:4,Col:1] pictures/none.gif",
                  "6 broken links to 5 missing targets.",
              }));
    // The limit did hold the messages back.
    EXPECT_EQ(run.Out.find("URL Not Found: URL \"lost.html\""), std::string::npos);
    EXPECT_EQ(run.Out.find("Anchor name not found"), std::string::npos);

    const TRun clean = Run("--depth 9 tests/data/links/depth/index.html");
    EXPECT_EQ(Block_From(clean.Lines(), "Broken links:"),
              (std::vector<std::string>{"Broken links:", "0 broken links to 0 missing targets."}));
}

// A link to a name missing in the page itself logs no message (the tree
// strikes it out), but it is a broken link all the same; "#" (the top of the
// page) and a name the page defines later are not.
TEST_F(Check_Report, Lists_Names_Missing_In_The_Linking_Page_Itself) {
    test_support::TTemp_Folder site;
    site.Write("index.html",
               "<HTML><HEAD><TITLE>Names</TITLE></HEAD><BODY>\n"
               "<A HREF=\"#later\">later</A> <A HREF=\"#\">top</A>\n"
               "<A HREF=\"#absent\">absent</A>\n"
               "<H2 ID=\"later\">Later</H2>\n"
               "</BODY></HTML>\n");
    const TRun run = Run(site.Path("index.html"));
    EXPECT_EQ(Block_From(run.Lines(), "Broken links:"),
              (std::vector<std::string>{
                  "Broken links:",
                  "[missing-anchor] " + site.Path("index.html") + "#absent",
                  "      " + site.Path("index.html") + " [Row:3,Col:1] #absent",
                  "1 broken link to 1 missing target.",
              }));
    EXPECT_EQ(run.Out.find("Anchor name not found"), std::string::npos) << run.Out;
}

TEST_F(Check_Report, Json_Holds_The_Same_Broken_Links) {
    const nlohmann::json document = nlohmann::json::parse(Run_Broken("--format json").Out);
    const nlohmann::json& targets = document["broken_links"];
    ASSERT_EQ(targets.size(), 5u);
    EXPECT_EQ(targets[1]["target"], BROKEN_SITE "/gone.html");
    EXPECT_EQ(targets[1]["kind"], "missing-page");
    EXPECT_EQ(targets[1]["links"], (nlohmann::json{{{"page", BROKEN_SITE "/index.html"},
                                                    {"text", "gone.html"},
                                                    {"line", 3},
                                                    {"column", 1},
                                                    {"end_line", 3},
                                                    {"end_column", 20}},
                                                   {{"page", BROKEN_SITE "/other.html"},
                                                    {"text", "gone.html"},
                                                    {"line", 3},
                                                    {"column", 12},
                                                    {"end_line", 3},
                                                    {"end_column", 31}}}));
    std::vector<std::string> kinds;
    for (const auto& target : targets) kinds.push_back(target["kind"]);
    EXPECT_EQ(kinds, (std::vector<std::string>{"missing-file", "missing-page", "missing-page",
                                               "missing-anchor", "missing-image"}));
}

TEST_F(Check_Report, Gnu_Lines_Give_Each_Message_And_Broken_Link_Its_Place) {
    const TRun gnu = Run_Broken("--format gnu");
    EXPECT_EQ(gnu.Exit_Code, 1);
    // What Vim's default 'errorformat' reads: %f:%l:%c: %m.
    std::multiset<TQuickfix_Entry> found;
    for (const std::string& line : gnu.Lines()) {
        const std::optional<TQuickfix_Entry> entry = Read_Errorformat(line);
        ASSERT_TRUE(entry) << line;
        found.insert(*entry);
    }
    // Every located message of the JSON output, at its page, line and column.
    const nlohmann::json document = nlohmann::json::parse(Run_Broken("--format json").Out);
    std::size_t located = 0;
    for (const auto& page : document["pages"])
        for (const auto& message : page["messages"]) {
            if (!message.contains("start")) continue;
            ++located;
            const std::string severity = message["severity"] == "Error" ? "error" : "warning";
            EXPECT_TRUE(found.contains({page["path"], message["start"]["line"].get<int>() + 1,
                                        message["start"]["column"],
                                        severity + ": " + message["text"].get<std::string>()}))
                << message;
        }
    EXPECT_GT(located, 0u);
    // Every broken link once, logged or not, at the linking place.
    EXPECT_TRUE(found.contains({BROKEN_SITE "/full.html", 6, 1, "error: URL Not Found: URL \"lost.html\""}));
    EXPECT_TRUE(found.contains({BROKEN_SITE "/index.html", 6, 1,
                                "error: Anchor name not found in page at URL \"other.html#nowhere\""}));
    EXPECT_EQ(found.count({BROKEN_SITE "/index.html", 3, 1, "error: URL Not Found: URL \"gone.html\""}), 1u);
    // A message about the whole page stands at its first character, as a note.
    EXPECT_TRUE(found.contains(
        {BROKEN_SITE "/index.html", 1, 1, "note:   ...further messages were discarded (max. reached)."}));

    // Hints are notes, warnings warnings.
    const TRun all = Run("--depth 9 --format gnu --options examples/all-checks.ini examples/index.html");
    EXPECT_NE(all.Out.find(": note: Consider using the ALT attribute with Image"), std::string::npos);
    EXPECT_NE(all.Out.find(": warning: Unrecognized Tag or bad syntax:<BLINKY>"), std::string::npos);
    for (const std::string& line : all.Lines()) EXPECT_TRUE(Read_Errorformat(line)) << line;
}

// Each level of --fail-on on a page with one kind of finding.
TEST_F(Check_Report, Each_Fail_Level_Counts_What_The_Help_Says) {
    Config.Write("links.ini", "[HTML]\nInspection=1\nErrors=1\nWarnings=1\nHints=1\nLinks=1\n");
    Config.Write("site/there.html",
                 "<HTML><HEAD><TITLE>There</TITLE></HEAD><BODY><A NAME=\"a\">a</A>"
                 "<A HREF=\"page.html\">back</A></BODY></HTML>\n");
    const auto page = [&](const std::string& body) {
        return Config.Write("site/page.html", "<HTML><HEAD><TITLE>Page</TITLE></HEAD><BODY>" + body +
                                                  "<A HREF=\"there.html\">there</A></BODY></HTML>\n");
    };
    const struct {
        const char* Body;
        std::map<std::string, int> Status_By_Level;
    } cases[] = {
        {"", {{"error", 0}, {"warning", 0}, {"hint", 0}, {"never", 0}}},
        {"<A HREF=\"gone.html\">gone</A>", {{"error", 1}, {"warning", 1}, {"hint", 1}, {"never", 0}}},
        {"<A HREF=\"there.html#nowhere\">x</A>", {{"error", 1}, {"warning", 1}, {"hint", 1}, {"never", 0}}},
        {"<TABLE WIDTH=abc></TABLE>", {{"error", 1}, {"warning", 1}, {"hint", 1}, {"never", 0}}},
        {"<FOO>", {{"error", 0}, {"warning", 1}, {"hint", 1}, {"never", 0}}},
        {"<B>b</B>", {{"error", 0}, {"warning", 0}, {"hint", 1}, {"never", 0}}},
    };
    for (const auto& c : cases) {
        const std::string root = page(c.Body);
        for (const auto& [level, status] : c.Status_By_Level) {
            SCOPED_TRACE(std::string(c.Body) + " --fail-on " + level);
            const TRun run = Run("--depth 1 --options '" + Config.Path("links.ini") + "' --fail-on " + level +
                                 " '" + root + "'");
            EXPECT_EQ(run.Exit_Code, status) << run.Out << run.Err;
        }
    }
}

// The rows of the exit status table of --help, each brought about.
TEST_F(Check_Report, Every_Row_Of_The_Exit_Status_Table_Holds) {
    const TRun help = Run("--help");
    ASSERT_EQ(help.Exit_Code, 0);
    const auto lines = help.Lines();
    const auto table = std::find(lines.begin(), lines.end(), "Exit status:");
    ASSERT_NE(table, lines.end());
    const std::map<int, std::string> cases = {
        {0, "--depth 0 examples/calendar.html"},
        {1, "--depth 9 examples/index.html"},
        {2, "--depth 12 examples/index.html"},
        {4, "--depth 9 examples/index.html >/dev/full"},
    };
    std::set<int> rows;
    for (auto line = table + 1; line != lines.end() && line->starts_with("  "); ++line) {
        if (line->starts_with("   ")) continue;  // a row's second line
        const int status = std::stoi(line->substr(2));
        rows.insert(status);
        SCOPED_TRACE(*line);
        if (status == 3) {
            // Ctrl+C during the walk: the output covers the root, no further.
            const TRun run = test_support::Run_Check_Signalled(
                Config, {"--format", "json", "--depth", "9", "examples/index.html"}, SIGINT);
            EXPECT_EQ(run.Exit_Code, 3) << run.Err;
            const auto json = nlohmann::json::parse(run.Out, nullptr, false);
            ASSERT_FALSE(json.is_discarded()) << run.Out;
            EXPECT_EQ(json["complete"], false);
            EXPECT_EQ(json["pages"].size(), 1U);
            continue;
        }
        ASSERT_TRUE(cases.contains(status));
        const TRun run = Run(cases.at(status));
        EXPECT_EQ(run.Exit_Code, status) << run.Err;
    }
    EXPECT_EQ(rows, (std::set<int>{0, 1, 2, 3, 4}));
    const TRun full = Run("--format json --depth 9 examples/index.html >/dev/full");
    EXPECT_EQ(full.Err, "brindle-check: cannot write the output: No space left on device\n");
}

TEST_F(Check_Report, Follows_The_Conventions_Of_Command_Line_Programs) {
    // Options after the root and in any order, --NAME=VALUE.
    const TRun ordered = Run("--depth 0 --fail-on never examples/index.html");
    const TRun shuffled = Run("examples/index.html --fail-on=never --depth=0");
    EXPECT_EQ(shuffled.Exit_Code, 0);
    EXPECT_EQ(shuffled.Out, ordered.Out);
    // "--" ends the options: what follows is the root, whatever it looks like.
    const TRun ended = Run("--depth 0 -- --quiet");
    EXPECT_EQ(ended.Exit_Code, 2);
    EXPECT_NE(ended.Err.find("cannot read root '--quiet'"), std::string::npos) << ended.Err;
    EXPECT_EQ(Run("--depth 0 -- examples/calendar.html").Exit_Code, 0);

    // Every argument error names the argument.
    const struct {
        const char* Arguments;
        const char* Message;
    } errors[] = {
        {"--fail-on sometimes examples/index.html", "unknown level 'sometimes' for --fail-on"},
        {"--format xml examples/index.html", "--format: unknown format 'xml'"},
        {"examples/index.html --depth", "missing value after --depth"},
        {"--quiet=yes examples/index.html", "--quiet takes no value, not 'yes'"},
        {"examples/index.html examples/about.html",
         "more than one root given: 'examples/index.html' and 'examples/about.html'"},
        {"--depth=x examples/index.html", "--depth takes a number from 0 to 9, not 'x'"},
    };
    for (const auto& e : errors) {
        SCOPED_TRACE(e.Arguments);
        const TRun run = Run(e.Arguments);
        EXPECT_EQ(run.Exit_Code, 2);
        EXPECT_NE(run.Err.find(e.Message), std::string::npos) << run.Err;
    }

    // --help: every option on one line of its own.
    const std::string help = Run("--help").Out;
    for (const char* option : {"--depth N ", "--options FILE ", "--format FORMAT ", "--fail-on LEVEL ",
                               "--site-root DIR ", "--ignore GLOB ", "--quiet ", "--help ", "--version "})
        EXPECT_NE(help.find("\n  " + std::string(option)), std::string::npos) << option;
    EXPECT_EQ(Run("--version").Out, "brindle-check " BRINDLE_VERSION "\n");
}

TEST_F(Check_Report, Quiet_Prints_Less_In_The_Same_Format) {
    const nlohmann::json quiet =
        nlohmann::json::parse(Run("--quiet --format json --depth 0 examples/index.html").Out);
    EXPECT_EQ(quiet,
              (nlohmann::json{{"status", "Site Exploration Complete; 10 files with 1 Error, 13 Warnings."},
                              {"complete", true}}));
    EXPECT_EQ(Run_Broken("--quiet --format gnu").Out, Run_Broken("--format gnu").Out);
}

TEST_F(Check_Report, Ignored_Links_Are_Neither_Walked_Nor_Reported) {
    // By link text and by path; other.html is then not walked (gone.html is
    // linked from there only once more) and its anchor is not looked up.
    const TRun run = Run_Broken("--ignore 'gone*' --ignore '*/other.html'");
    EXPECT_EQ(run.Out.find("gone.html"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.find("other.html"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("[missing-page] " BROKEN_SITE "/lost.html"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("3 broken links to 3 missing targets."), std::string::npos) << run.Out;

    // A run whose only failures are ignored passes.
    Config.Write("links.ini", "[HTML]\nInspection=1\nLinks=1\n");
    const std::string root = Config.Write(
        "site/index.html",
        "<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY><A HREF=\"old/gone.html\">x</A></BODY></HTML>\n");
    const std::string arguments = "--options '" + Config.Path("links.ini") + "' '" + root + "'";
    EXPECT_EQ(Run(arguments).Exit_Code, 1);
    const TRun ignored = Run("--format gnu --ignore 'old/*' " + arguments);
    EXPECT_EQ(ignored.Exit_Code, 0) << ignored.Out;
    EXPECT_EQ(ignored.Out, "");
}

// What code-scanning viewers read from a SARIF 2.1.0 log (no copy of the
// published schema is packaged for Debian, so the properties are checked one
// by one): a rule for every kind, a result for every finding, each with a
// rule that exists, a level, a text and a physical location.
TEST_F(Check_Report, Sarif_Has_A_Rule_Per_Kind_And_A_Located_Result_Per_Finding) {
    const TRun sarif = Run_Broken("--format sarif");
    EXPECT_EQ(sarif.Exit_Code, 1);
    const nlohmann::json log = nlohmann::json::parse(sarif.Out);
    EXPECT_EQ(log["version"], "2.1.0");
    EXPECT_EQ(log["$schema"], "https://json.schemastore.org/sarif-2.1.0.json");
    ASSERT_EQ(log["runs"].size(), 1u);
    const nlohmann::json& run = log["runs"][0];
    EXPECT_EQ(run["tool"]["driver"]["name"], "brindle-check");
    const std::set<std::string> levels = {"error", "warning", "note"};
    const nlohmann::json& rules = run["tool"]["driver"]["rules"];
    std::set<std::string> ids;
    for (const auto& rule : rules) {
        ids.insert(rule["id"].get<std::string>());
        EXPECT_FALSE(rule["shortDescription"]["text"].get<std::string>().empty()) << rule;
        EXPECT_TRUE(levels.contains(rule["defaultConfiguration"]["level"])) << rule;
    }
    EXPECT_EQ(ids.size(), rules.size()) << "rule ids are unique";
    for (const char* id : {"unclosed-string", "url-not-found", "anchor-not-found", "browser-support",
                           "download-time", "page-not-read", "messages-discarded"})
        EXPECT_TRUE(ids.contains(id)) << id;

    // The same findings as the compiler-style lines, one result each.
    std::multiset<TQuickfix_Entry> results;
    for (const auto& result : run["results"]) {
        const int index = result["ruleIndex"];
        ASSERT_LT(index, static_cast<int>(rules.size()));
        EXPECT_EQ(result["ruleId"], rules[index]["id"]);
        EXPECT_TRUE(levels.contains(result["level"])) << result;
        EXPECT_FALSE(result["message"]["text"].get<std::string>().empty()) << result;
        ASSERT_EQ(result["locations"].size(), 1u);
        const nlohmann::json& location = result["locations"][0]["physicalLocation"];
        const std::string uri = location["artifactLocation"]["uri"];
        ASSERT_TRUE(uri.starts_with("file:///")) << uri;
        const nlohmann::json& region = location["region"];
        EXPECT_GE(region["startLine"], 1);
        EXPECT_GE(region["startColumn"], 1);
        EXPECT_GE(region["endLine"], region["startLine"]);
        if (region["endLine"] == region["startLine"]) {
            EXPECT_GT(region["endColumn"], region["startColumn"]);
        }
        results.emplace(
            uri.substr(7), region["startLine"], region["startColumn"],
            result["level"].get<std::string>() + ": " + result["message"]["text"].get<std::string>());
    }
    std::multiset<TQuickfix_Entry> lines;
    for (const std::string& line : Run_Broken("--format gnu").Lines()) {
        const std::optional<TQuickfix_Entry> entry = Read_Errorformat(line);
        ASSERT_TRUE(entry) << line;
        lines.insert(*entry);
    }
    EXPECT_EQ(results, lines);
    // A link's region ends after its tag's last character.
    bool found = false;
    for (const auto& result : run["results"])
        if (result["message"]["text"] == "URL Not Found: URL \"lost.html\"") {
            found = true;
            EXPECT_EQ(
                result["locations"][0]["physicalLocation"]["region"],
                (nlohmann::json{{"startLine", 6}, {"startColumn", 1}, {"endLine", 6}, {"endColumn", 21}}));
        }
    EXPECT_TRUE(found);
}

TEST_F(Check_Report, Sarif_Uris_Are_Percent_Encoded) {
    const std::string root = Config.Write("my site/caf\xE9.html", "<HTML><BODY><FOO></BODY></HTML>\n");
    const TRun sarif = Run("--format sarif --depth 0 '" + root + "'");
    const nlohmann::json log = nlohmann::json::parse(sarif.Out);
    ASSERT_FALSE(log["runs"][0]["results"].empty());
    EXPECT_EQ(log["runs"][0]["results"][0]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"],
              "file://" + Config.Path() + "/my%20site/caf%E9.html");
}

}  // namespace
}  // namespace brindle
