// brindle-check: explores a site from its root page and inspects every page it
// reaches, as the application does, and prints the site tree, each page's
// messages and the status of the exploration, as text or JSON. For scripts,
// CI and machines without a display.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/file_path.h"
#include "inspection/error_log.h"
#include "options/ini_file.h"
#include "options/options.h"
#include "options/options_file.h"
#include "reports/inspection_report.h"
#include "reports/message_boxes.h"
#include "site/site_exploration.h"

namespace brindle {
namespace {

constexpr const char* Usage =
    "usage: brindle-check [--depth N] [--options FILE] [--format text|json]\n"
    "                     [--fail-on error|warning|hint|never] [--site-root DIR]\n"
    "                     [--quiet] ROOT\n";

enum class TOutput_Format { Text, Json };

struct TCheck_Arguments {
    std::optional<int> Depth;
    std::string Options_File;
    std::optional<std::string> Site_Root;
    TOutput_Format Format = TOutput_Format::Text;
    int Fail_Level = 1;  ///< fail on messages of this level or more severe; 0 never
    bool Quiet = false;
    std::string Root;
};

struct TUsage_Error {
    std::string Text;
};

TCheck_Arguments Parse_Arguments(int argc, char** argv) {
    TCheck_Arguments arguments;
    const auto value_of = [&](int& i, std::string_view flag) -> std::string {
        if (i + 1 >= argc) throw TUsage_Error{"missing value after " + std::string(flag)};
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--depth") {
            const std::string text = value_of(i, arg);
            int depth = -1;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), depth);
            if (error != std::errc{} || end != text.data() + text.size() || depth < 0 || depth > 9)
                throw TUsage_Error{"--depth takes a number from 0 to 9, not '" + text + "'"};
            arguments.Depth = depth;
        } else if (arg == "--options") {
            arguments.Options_File = value_of(i, arg);
        } else if (arg == "--format") {
            const std::string format = value_of(i, arg);
            if (format == "text") arguments.Format = TOutput_Format::Text;
            else if (format == "json") arguments.Format = TOutput_Format::Json;
            else throw TUsage_Error{"unknown format '" + format + "'"};
        } else if (arg == "--fail-on") {
            const std::string level = value_of(i, arg);
            if (level == "error") arguments.Fail_Level = 1;
            else if (level == "warning") arguments.Fail_Level = 2;
            else if (level == "hint") arguments.Fail_Level = 3;
            else if (level == "never") arguments.Fail_Level = 0;
            else throw TUsage_Error{"unknown level '" + level + "' for --fail-on"};
        } else if (arg == "--site-root") {
            arguments.Site_Root = value_of(i, arg);
        } else if (arg == "--quiet") {
            arguments.Quiet = true;
        } else if (arg.starts_with("-") && arg != "-") {
            throw TUsage_Error{"unknown option '" + std::string(arg) + "'"};
        } else if (arguments.Root.empty()) {
            arguments.Root = arg;
        } else {
            throw TUsage_Error{"more than one root given"};
        }
    }
    if (arguments.Root.empty()) throw TUsage_Error{"no root page given"};
    return arguments;
}

/// One node of the site tree as the walk reported it.
struct TCheck_Node {
    std::string Text;
    TNode_Icon Icon;
    std::vector<std::unique_ptr<TCheck_Node>> Children;
};

/// Keeps the tree the walk builds; nothing is shown while it runs. Told not
/// to record (for --quiet, which prints only the status), it keeps nothing.
class TTree_Recorder final : public TNode_Text_Sink {
public:
    explicit TTree_Recorder(bool record) : Record(record) {}

    std::vector<std::unique_ptr<TCheck_Node>> Roots;

private:
    TNode_Handle Add_Node(TNode_Handle parent, const std::string& text, TNode_Icon icon, bool) override {
        if (!Record) return 0;
        auto& siblings = parent == 0 ? Roots : reinterpret_cast<TCheck_Node*>(parent)->Children;
        siblings.push_back(std::make_unique<TCheck_Node>(TCheck_Node{text, icon, {}}));
        return reinterpret_cast<TNode_Handle>(siblings.back().get());
    }

    bool Record;
};

void Print_Tree(std::ostream& out, const std::vector<std::unique_ptr<TCheck_Node>>& nodes, int level) {
    for (const auto& node : nodes) {
        out << std::string(static_cast<std::size_t>(level) * 6, ' ') << '[' << Icon_Name(node->Icon) << "] "
            << node->Text << '\n';
        Print_Tree(out, node->Children, level + 1);
    }
}

nlohmann::json Tree_Json(const std::vector<std::unique_ptr<TCheck_Node>>& nodes) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& node : nodes)
        list.push_back({{"text", node->Text}, {"icon", Icon_Name(node->Icon)}, {"children", Tree_Json(node->Children)}});
    return list;
}

nlohmann::json Location_Json(const TText_Location& location) {
    return {{"line", location.Line}, {"column", location.Column}, {"offset", location.Offset}};
}

TMessage_List Sorted_Messages(const THtml_Page& page) {
    TMessage_List messages = page.Log.Messages();
    Sort_By_Position(messages);
    return messages;
}

nlohmann::json Page_Json(const THtml_Page& page) {
    nlohmann::json messages = nlohmann::json::array();
    for (const TMessage_Ptr& message : Sorted_Messages(page)) {
        nlohmann::json row = {{"level", static_cast<int>(message->Level)},
                              {"severity", message->Severity},
                              {"text", message->Text}};
        if (const TLocated_Logged_Message* located = message->As_Located()) {
            row["start"] = Location_Json(located->Start);
            row["finish"] = Location_Json(located->Finish);
        }
        messages.push_back(std::move(row));
    }
    const TErrors_By_Level& counts = page.Log.Counts();
    return {{"path", page.Path},
            {"title", page.Title},
            {"size", page.Size},
            {"total_size", page.Total_Size},
            {"counts",
             {{"system", counts.Count_Of(TMessage_Level::System)},
              {"errors", counts.Count_Of(TMessage_Level::Error)},
              {"warnings", counts.Count_Of(TMessage_Level::Warning)},
              {"hints", counts.Count_Of(TMessage_Level::Hint)}}},
            {"summary", counts.Summary()},
            {"messages", std::move(messages)}};
}

void Print_Text(std::ostream& out, const TTree_Recorder& tree, const TSite_Exploration& site) {
    Print_Tree(out, tree.Roots, 0);
    const THTML_Page_List& pages = site.Pages();
    for (std::size_t i = 0; i < pages.Count(); ++i) {
        const THtml_Page& page = pages.Item(i);
        if (!Is_Reported(page)) continue;
        out << "\nHTML Validation report for Page : " << page.Path << '\n';
        for (const TMessage_Ptr& message : Sorted_Messages(page)) out << Report_Row_Line(*message) << '\n';
    }
    out << '\n' << site.Status() << '\n';
}

void Print_Json(std::ostream& out, const TTree_Recorder& tree, const TSite_Exploration& site) {
    nlohmann::json pages = nlohmann::json::array();
    for (std::size_t i = 0; i < site.Pages().Count(); ++i) {
        const THtml_Page& page = site.Pages().Item(i);
        if (Is_Reported(page)) pages.push_back(Page_Json(page));
    }
    const nlohmann::json document = {{"tree", Tree_Json(tree.Roots)},
                                     {"pages", std::move(pages)},
                                     {"status", site.Status()},
                                     {"complete", site.Completed()}};
    // Pages are bytes in any character set (Latin-1 in many an old site), and
    // file names need not be UTF-8 either; JSON must be. A byte that is not
    // part of valid UTF-8 is written as U+FFFD rather than ending the run.
    out << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

/// True when some page logged a message at the level or a more severe one.
bool Fails(const TSite_Exploration& site, int fail_level) {
    if (fail_level == 0) return false;
    for (std::size_t i = 0; i < site.Pages().Count(); ++i) {
        const TErrors_By_Level& counts = site.Pages().Item(i).Log.Counts();
        for (int level = 0; level <= fail_level; ++level)
            if (counts.Count_Of(static_cast<TMessage_Level>(level)) > 0) return true;
    }
    return false;
}

/// Empty when the root can be read as a page of at most size_limit bytes;
/// otherwise why not.
std::string Root_Problem(const std::string& root, std::int64_t size_limit) {
    const std::string path = root.find('#') == std::string::npos ? root : root.substr(0, root.find('#'));
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0) return std::strerror(errno);
    if (S_ISDIR(facts.st_mode)) return "is a folder, not a page";
    if (!S_ISREG(facts.st_mode)) return "not a regular file";
    if (::access(path.c_str(), R_OK) != 0) return std::strerror(errno);
    if (facts.st_size > size_limit) return Too_Large_Reason(size_limit);
    return {};
}

int Run(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage
                      << "\nExplores the site from ROOT, inspects every page and prints the site tree,\n"
                         "the messages of each page and the status. Exit status: 0 when no message at\n"
                         "or above the --fail-on level (default: error) was logged, 1 when one was,\n"
                         "2 for a usage error, an options file or a root that cannot be read, 3 when\n"
                         "the exploration ended early.\n";
            return 0;
        }
        if (arg == "--version") {
            std::cout << "brindle-check " << BRINDLE_VERSION << '\n';
            return 0;
        }
    }
    TCheck_Arguments arguments;
    try {
        arguments = Parse_Arguments(argc, argv);
    } catch (const TUsage_Error& error) {
        std::cerr << "brindle-check: " << error.Text << '\n' << Usage;
        return 2;
    }

    // Questions get No and notices go to standard error: nobody is there to answer.
    Set_Message_Presenter(std::make_shared<TStream_Presenter>(stderr));

    TOptions_Environment environment = Desktop_Options_Environment();
    if (!arguments.Options_File.empty()) {
        // A file named on purpose that cannot be used is an error, not a
        // reason to check with other options than asked for.
        environment.File_Path = Make_Absolute(arguments.Options_File);
        std::string text;
        std::string reason;
        if (Read_Whole_File(environment.File_Path, text, Max_Options_File_Size, &reason) !=
            TFile_Read_Result::Read) {
            std::cerr << "brindle-check: cannot read options file '" << arguments.Options_File
                      << "': " << reason << '\n';
            return 2;
        }
    }
    // The checker starts no browser and saves no options, so it need not ask
    // the desktop for its program (which runs a program of its own).
    environment.Default_Application = nullptr;
    TOptions options(std::move(environment));
    options.Load_Options();
    if (arguments.Depth) options.Set_Number(TNumber_Option::Depth, *arguments.Depth);
    if (arguments.Site_Root) options.Set_Site_Root(Make_Absolute(*arguments.Site_Root));
    if (const std::string problem =
            Root_Problem(arguments.Root, options.Make_Inspection_Settings().Page_Size_Limit);
        !problem.empty()) {
        std::cerr << "brindle-check: cannot read root '" << arguments.Root << "': " << problem << '\n';
        return 2;
    }

    TSite_Exploration site;
    site.Set_Root(arguments.Root);
    // The recorder keeps the tree's own texts, and only the pages' logs are
    // printed: a page's links are of no use once it has been walked.
    site.Set_Keep_Links(false);
    TTree_Recorder tree(!arguments.Quiet);
    if (site.Begin_Scan()) site.Execute(tree, options);

    if (arguments.Quiet) std::cout << site.Status() << '\n';
    else if (arguments.Format == TOutput_Format::Json) Print_Json(std::cout, tree, site);
    else Print_Text(std::cout, tree, site);
    // A report of part of the site is no pass, whatever it holds.
    if (!site.Completed()) return 3;
    return Fails(site, arguments.Fail_Level) ? 1 : 0;
}

}  // namespace
}  // namespace brindle

int main(int argc, char** argv) { return brindle::Run(argc, argv); }
