// brindle-check: explores a site from its root page and inspects every page it
// reaches, as the application does, and prints the site tree, each page's
// messages and the status of the exploration, as text or JSON. For scripts,
// CI and machines without a display.
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

#include "check/broken_links.h"
#include "check/json_stream.h"
#include "check/progress.h"
#include "core/file_path.h"
#include "core/notice.h"
#include "inspection/error_log.h"
#include "inspection/html_error_log.h"
#include "options/ini_file.h"
#include "options/options.h"
#include "options/options_file.h"
#include "reports/inspection_report.h"
#include "links/expanded_url.h"
#include "walk/site_exploration.h"

namespace brindle {
namespace {

constexpr const char* Usage = "usage: brindle-check [OPTION...] ROOT\n";

// One line for each option, then what --fail-on counts and the exit status.
constexpr const char* Help_Text =
    "\n"
    "Explores the site from the page ROOT, inspects every page and prints the site\n"
    "tree, the broken links, the messages of each page and the status.\n"
    "\n"
    "Options (in any order; \"--\" ends them; --NAME=VALUE is taken as well):\n"
    "  --depth N          follow links N levels below the root (0 to 9)\n"
    "  --options FILE     read the options from FILE, not from Brindle.Ini\n"
    "  --format FORMAT    text (default), json, gnu (FILE:LINE:COLUMN: ...) or sarif\n"
    "  --fail-on LEVEL    error (default), warning, hint or never: what fails the run\n"
    "  --site-root DIR    resolve links that begin with \"/\" from DIR\n"
    "  --ignore GLOB      leave out link targets whose path or link text match GLOB\n"
    "  --quiet            text: only the status; json: only status and complete\n"
    "  --help             print this help and exit\n"
    "  --version          print the version and exit\n"
    "\n"
    "What each --fail-on level counts:\n"
    "  error    SYSTEM messages and every message labelled \"Error\", broken links\n"
    "           (\"URL Not Found\") and missing anchors among them\n"
    "  warning  those and every message labelled \"Warning\", \"Browser\" or \"Time\"\n"
    "  hint     those and every hint (labelled \"Style\")\n"
    "  never    nothing\n"
    "\n"
    "Exit status:\n"
    "  0  the exploration ran to its end and logged no message that --fail-on counts\n"
    "  1  the exploration ran to its end and logged a message that --fail-on counts\n"
    "  2  a usage error, an options file or a root that cannot be read\n"
    "  3  the exploration did not run to its end (Ctrl+C or a TERM signal stopped it,\n"
    "     say); the output covers the pages walked\n"
    "  4  the output could not be written (a full disk, say)\n";

enum class TOutput_Format { Text, Json, Gnu, Sarif };

/// The exit status of a run whose output could not be written.
constexpr int Write_Failure_Status = 4;

/// How severe a message must be to fail the run: messages at this rank or a
/// lower one count; Fail_Never counts none.
enum class TFail_Level : int { Never = 0, Error = 1, Warning = 2, Hint = 3 };

struct TCheck_Arguments {
    std::optional<int> Depth;
    std::string Options_File;
    std::optional<std::string> Site_Root;
    TOutput_Format Format = TOutput_Format::Text;
    TFail_Level Fail_Level = TFail_Level::Error;
    std::vector<std::string> Ignore;
    bool Quiet = false;
    bool Help = false;
    bool Version = false;
    std::string Root;
};

struct TUsage_Error {
    std::string Text;
};

TCheck_Arguments Parse_Arguments(int argc, char** argv) {
    TCheck_Arguments arguments;
    bool options_ended = false;
    const auto set_root = [&](std::string_view root) {
        if (!arguments.Root.empty())
            throw TUsage_Error{"more than one root given: '" + arguments.Root + "' and '" +
                               std::string(root) + "'"};
        arguments.Root = root;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options_ended || arg == "-" || !arg.starts_with("-")) {
            set_root(arg);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        // "--name=value" or "--name value".
        const std::size_t equals = arg.find('=');
        const std::string flag(arg.substr(0, equals));
        std::optional<std::string> inline_value;
        if (equals != std::string_view::npos) inline_value = std::string(arg.substr(equals + 1));
        const auto value = [&]() -> std::string {
            if (inline_value) return *inline_value;
            if (i + 1 >= argc) throw TUsage_Error{"missing value after " + flag};
            return argv[++i];
        };
        const auto no_value = [&] {
            if (inline_value) throw TUsage_Error{flag + " takes no value, not '" + *inline_value + "'"};
        };
        if (flag == "--depth") {
            const std::string text = value();
            int depth = -1;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), depth);
            if (error != std::errc{} || end != text.data() + text.size() || depth < 0 || depth > 9)
                throw TUsage_Error{"--depth takes a number from 0 to 9, not '" + text + "'"};
            arguments.Depth = depth;
        } else if (flag == "--options") {
            arguments.Options_File = value();
        } else if (flag == "--format") {
            const std::string format = value();
            if (format == "text") arguments.Format = TOutput_Format::Text;
            else if (format == "json") arguments.Format = TOutput_Format::Json;
            else if (format == "gnu")
                arguments.Format = TOutput_Format::Gnu;
            else if (format == "sarif")
                arguments.Format = TOutput_Format::Sarif;
            else
                throw TUsage_Error{"--format: unknown format '" + format + "' (text, json, gnu or sarif)"};
        } else if (flag == "--fail-on") {
            const std::string level = value();
            if (level == "error")
                arguments.Fail_Level = TFail_Level::Error;
            else if (level == "warning")
                arguments.Fail_Level = TFail_Level::Warning;
            else if (level == "hint")
                arguments.Fail_Level = TFail_Level::Hint;
            else if (level == "never")
                arguments.Fail_Level = TFail_Level::Never;
            else
                throw TUsage_Error{"unknown level '" + level +
                                   "' for --fail-on (error, warning, hint or never)"};
        } else if (flag == "--site-root") {
            arguments.Site_Root = value();
        } else if (flag == "--ignore") {
            arguments.Ignore.push_back(value());
        } else if (flag == "--quiet") {
            no_value();
            arguments.Quiet = true;
        } else if (flag == "--help" || flag == "-h") {
            no_value();
            arguments.Help = true;
        } else if (flag == "--version") {
            no_value();
            arguments.Version = true;
        } else {
            throw TUsage_Error{"unknown option '" + std::string(arg) + "'"};
        }
    }
    if (arguments.Root.empty() && !arguments.Help && !arguments.Version)
        throw TUsage_Error{"no root page given"};
    return arguments;
}

/// One node of the site tree as the walk reported it.
struct TCheck_Node {
    std::string Text;
    TNode_Icon Icon;
    std::vector<std::unique_ptr<TCheck_Node>> Children;
};

/// Shows the progress line on standard error, throttled.
class TProgress_Line {
public:
    explicit TProgress_Line(const TSite_Exploration& site) : Site(site) {
        winsize size{};
        if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) Width = size.ws_col;
    }
    TProgress_Line(const TProgress_Line&) = delete;
    TProgress_Line& operator=(const TProgress_Line&) = delete;
    ~TProgress_Line() {
        if (Shown) std::fputs(std::string(Progress_Clear).c_str(), stderr);
    }

    void Page_Walked(const THtml_Page& page) {
        if (!Throttle.Due(TProgress_Throttle::TClock::now())) return;
        std::fputs(Progress_Line(Site.Pages().Count(), page.Path, Width).c_str(), stderr);
        std::fflush(stderr);
        Shown = true;
    }

private:
    const TSite_Exploration& Site;
    TProgress_Throttle Throttle;
    std::size_t Width = 80;
    bool Shown = false;
};

/// Keeps the tree the walk builds; nothing is shown while it runs but the
/// progress line, when there is one. Told not to record (for --quiet, which
/// prints only the status), it keeps nothing.
/// Writes a notice to standard error as "Caption: Text", in one write so
/// that the line stays whole.
void Print_Notice(const TNotice& notice) { Write_Notice_Line(stderr, notice.Caption, notice.Text); }

class TTree_Recorder final : public TNode_Text_Sink {
public:
    TTree_Recorder(bool record, TProgress_Line* progress) : Record(record), Progress(progress) {}

    std::vector<std::unique_ptr<TCheck_Node>> Roots;

private:
    TNode_Handle Add_Node(TNode_Handle parent, const std::string& text, TNode_Icon icon, bool) override {
        if (!Record) return 0;
        auto& siblings = parent == 0 ? Roots : reinterpret_cast<TCheck_Node*>(parent)->Children;
        siblings.push_back(std::make_unique<TCheck_Node>(TCheck_Node{text, icon, {}}));
        return reinterpret_cast<TNode_Handle>(siblings.back().get());
    }

    void Page_Walked(const THtml_Page& page) override {
        if (Progress != nullptr) Progress->Page_Walked(page);
    }

    void Notice(const TNotice& notice) override { Print_Notice(notice); }

    bool Record;
    TProgress_Line* Progress;
};

void Print_Tree(std::ostream& out, const std::vector<std::unique_ptr<TCheck_Node>>& nodes, int level) {
    for (const auto& node : nodes) {
        out << std::string(static_cast<std::size_t>(level) * 6, ' ') << '[' << Icon_Name(node->Icon) << "] "
            << node->Text << '\n';
        Print_Tree(out, node->Children, level + 1);
    }
}

void Write_Tree(TJson_Stream& json, const std::vector<std::unique_ptr<TCheck_Node>>& nodes) {
    json.Begin_Array();
    for (const auto& node : nodes) {
        json.Begin_Object();
        json.Key("children");
        Write_Tree(json, node->Children);
        json.Key("icon");
        json.Value(Icon_Name(node->Icon));
        json.Key("text");
        json.Value(node->Text);
        json.End_Object();
    }
    json.End_Array();
}

nlohmann::json Location_Json(const TText_Location& location) {
    return {{"line", location.Line}, {"column", location.Column}, {"offset", location.Offset}};
}

/// How editors and code-scanning tools rank a finding.
enum class TFinding_Severity : std::uint8_t { Error, Warning, Note };

/// An error for what is shown with the label "Error" or worse: a SYSTEM
/// message, an error, or a message of a lower level labelled "Error" (a
/// broken link, a missing anchor); a warning for the other warnings; a note
/// for hints and the notice that a log is full.
TFinding_Severity Severity_Of(TMessage_Level level, std::string_view label) {
    if (level == TMessage_Level::System || level == TMessage_Level::Error ||
        label == Level_Name(TMessage_Level::Error))
        return TFinding_Severity::Error;
    return level == TMessage_Level::Warning ? TFinding_Severity::Warning : TFinding_Severity::Note;
}

/// "error", "warning" or "note": the words of compilers and of SARIF alike.
std::string_view Severity_Word(TFinding_Severity severity) {
    switch (severity) {
        case TFinding_Severity::Error:
            return "error";
        case TFinding_Severity::Warning:
            return "warning";
        case TFinding_Severity::Note:
            break;
    }
    return "note";
}

/// The --fail-on levels at which the message fails the run, as the lowest of
/// them; Informational messages (the notice that a log is full) never do.
int Fail_Rank(const TLogged_Message& message) {
    switch (Severity_Of(message.Level, message.Severity)) {
        case TFinding_Severity::Error:
            return static_cast<int>(TFail_Level::Error);
        case TFinding_Severity::Warning:
            return static_cast<int>(TFail_Level::Warning);
        case TFinding_Severity::Note:
            break;
    }
    return message.Level == TMessage_Level::Hint ? static_cast<int>(TFail_Level::Hint)
                                                 : static_cast<int>(TFail_Level::Hint) + 1;
}

/// The message a page's log holds for a broken link, if it is this one.
bool Is_Message_Of(const TLogged_Message& message, const TBroken_Link_Place& place) {
    const TLocated_Logged_Message* located = message.As_Located();
    return located != nullptr && located->Start.Offset == place.Start.Offset &&
           message.Severity == Level_Name(TMessage_Level::Error) && message.Text == Broken_Link_Text(place);
}

/// What the run prints and counts: the site, the settings its links were
/// resolved with, and the links the user asked to leave out.
class TCheck_Report {
public:
    TCheck_Report(const TSite_Exploration& site, std::string site_root, const TOptions& options,
                  bool ignoring)
        : Site(site), Site_Root(std::move(site_root)), Options(options), Ignoring(ignoring) {
        if (Ignoring)
            Ignored = [this](std::string_view path, std::string_view reference) {
                return Is_Ignored(path, reference);
            };
    }

    const TSite_Exploration& Site;

    /// The page's messages in position order, without those of ignored links.
    TMessage_List Messages(const THtml_Page& page) const {
        TMessage_List messages = page.Log.Messages();
        if (Ignoring)
            std::erase_if(messages,
                          [&](const TMessage_Ptr& message) { return Is_Ignored_Message(page, *message); });
        Sort_By_Position(messages);
        return messages;
    }

    /// The page's broken links, without the ignored ones.
    std::vector<TBroken_Link_Place> Page_Links(const THtml_Page& page) const {
        return Page_Broken_Links(page, Site_Root, Ignored);
    }

    /// Every missing target of the site and the links to it.
    std::vector<TBroken_Target> Targets() const { return Broken_Targets(Site, Site_Root, Ignored); }

    /// True when some page logged a message that the level counts.
    bool Fails(TFail_Level level) const {
        if (level == TFail_Level::Never) return false;
        for (std::size_t i = 0; i < Site.Pages().Count(); ++i) {
            const THtml_Page& page = Site.Pages().Item(i);
            for (const TMessage_Ptr& message : page.Log.Messages())
                if (Fail_Rank(*message) <= static_cast<int>(level) && !Is_Ignored_Message(page, *message))
                    return true;
        }
        return false;
    }

private:
    bool Is_Ignored(std::string_view path, std::string_view reference) const {
        return Options.Is_Ignored_Link(path, reference);
    }

    bool Is_Ignored_Message(const THtml_Page& page, const TLogged_Message& message) const {
        if (!Ignoring) return false;
        for (const TMissing_Reference& missing : page.Log.Missing_References()) {
            const std::string_view reference = missing.Reference();
            const TBroken_Link_Place place{page.Path, std::string(reference), missing.Start, missing.Finish,
                                           missing.Kind};
            if (Is_Message_Of(message, place) &&
                Is_Ignored(TExpanded_URL(page.Path, reference, Site_Root).Path(), reference))
                return true;
        }
        return false;
    }

    std::string Site_Root;
    const TOptions& Options;
    bool Ignoring;
    TIgnored_Link Ignored;
};

nlohmann::json Page_Json(const TCheck_Report& report, const THtml_Page& page) {
    nlohmann::json messages = nlohmann::json::array();
    for (const TMessage_Ptr& message : report.Messages(page)) {
        nlohmann::json row = {{"level", static_cast<int>(message->Level)},
                              {"severity", message->Severity},
                              {"text", message->Text}};
        row["kind"] = Kind_Row_Of(*message).Name;
        if (const TLocated_Logged_Message* located = message->As_Located()) {
            row["start"] = Location_Json(located->Start);
            row["finish"] = Location_Json(located->Finish);
            row["line"] = located->Start.Line + 1;
            row["column"] = located->Start.Column;
            row["end_line"] = located->Finish.Line + 1;
            row["end_column"] = located->Finish.Column;
        } else {
            for (const char* key : {"line", "column", "end_line", "end_column"}) row[key] = nullptr;
        }
        messages.push_back(std::move(row));
    }
    const TErrors_By_Level& counts = page.Log.Counts();
    return {{"path", page.Path},
            {"exists", page.Exists},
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

void Write_Broken_Links(TJson_Stream& json, const std::vector<TBroken_Target>& targets) {
    json.Begin_Array();
    for (const TBroken_Target& target : targets) {
        json.Begin_Object();
        json.Key("kind");
        json.Value(Icon_Name(target.Icon));
        json.Key("links");
        json.Begin_Array();
        for (const TBroken_Link_Place& place : target.Places)
            json.Value({{"page", place.Page},
                        {"text", place.Reference},
                        {"line", place.Start.Line + 1},
                        {"column", place.Start.Column},
                        {"end_line", place.Finish.Line + 1},
                        {"end_column", place.Finish.Column}});
        json.End_Array();
        json.Key("target");
        json.Value(target.Target);
        json.End_Object();
    }
    json.End_Array();
}

void Print_Broken_Links(std::ostream& out, const std::vector<TBroken_Target>& targets) {
    out << "\nBroken links:\n";
    for (const TBroken_Target& target : targets) {
        out << '[' << Icon_Name(target.Icon) << "] " << target.Target << '\n';
        for (const TBroken_Link_Place& place : target.Places)
            out << "      " << place.Page << ' '
                << Position_Text(TText_Position{place.Start.Line, place.Start.Column}) << ' '
                << place.Reference << '\n';
    }
    out << Broken_Links_Count_Line(targets) << '\n';
}

void Print_Text(std::ostream& out, const TTree_Recorder& tree, const TCheck_Report& report) {
    Print_Tree(out, tree.Roots, 0);
    Print_Broken_Links(out, report.Targets());
    const THTML_Page_List& pages = report.Site.Pages();
    for (std::size_t i = 0; i < pages.Count(); ++i) {
        const THtml_Page& page = pages.Item(i);
        if (!Is_Reported(page)) continue;
        out << "\nHTML Validation report for Page : " << page.Path << '\n';
        for (const TMessage_Ptr& message : report.Messages(page)) out << Report_Row_Line(*message) << '\n';
    }
    out << '\n' << report.Site.Status() << '\n';
}

// Written as it is made, page by page: the document of a large site is never
// held whole. Pages are bytes in any character set (Latin-1 in many an old
// site), and file names need not be UTF-8 either; JSON must be. A byte that is
// not part of valid UTF-8 is written as U+FFFD rather than ending the run.
void Print_Json(std::ostream& out, const TTree_Recorder& tree, const TCheck_Report& report, bool quiet) {
    TJson_Stream json(out);
    json.Begin_Object();
    if (!quiet) {
        json.Key("broken_links");
        Write_Broken_Links(json, report.Targets());
    }
    json.Key("complete");
    json.Value(report.Site.Completed());
    if (!quiet) {
        // Every page the status counts, those whose file is missing too.
        json.Key("pages");
        json.Begin_Array();
        for (std::size_t i = 0; i < report.Site.Pages().Count(); ++i)
            json.Value(Page_Json(report, report.Site.Pages().Item(i)));
        json.End_Array();
    }
    json.Key("status");
    json.Value(report.Site.Status());
    if (!quiet) {
        json.Key("tree");
        Write_Tree(json, tree.Roots);
    }
    json.End_Object();
    out << '\n';
}

/// A message or a broken link of a page, as the formats for editors and
/// code-scanning tools show it.
struct TFinding {
    const TText_Location* Start;   ///< null for a message about the whole page
    const TText_Location* Finish;  ///< null with Start
    TFinding_Severity Severity;
    std::size_t Kind;  ///< the index of its kind in Kind_Rows
    std::string Text;
};

/// The page's messages and its broken links, each once (a broken link whose
/// message was logged is that message), in position order; the links kept
/// alive in `messages` and `links`.
std::vector<TFinding> Page_Findings(const TMessage_List& messages,
                                    const std::vector<TBroken_Link_Place>& links) {
    std::vector<TFinding> findings;
    for (const TMessage_Ptr& message : messages) {
        if (std::any_of(links.begin(), links.end(),
                        [&](const TBroken_Link_Place& place) { return Is_Message_Of(*message, place); }))
            continue;
        const TLocated_Logged_Message* located = message->As_Located();
        findings.push_back(
            {located != nullptr ? &located->Start : nullptr, located != nullptr ? &located->Finish : nullptr,
             Severity_Of(message->Level, message->Severity), Kind_Index_Of(*message), message->Text});
    }
    for (const TBroken_Link_Place& place : links)
        findings.push_back({&place.Start, &place.Finish, TFinding_Severity::Error,
                            Kind_Code(place.Kind == TMissing_Kind::Anchor ? TComposed_Kind::Anchor_Not_Found
                                                                          : TComposed_Kind::Not_Found),
                            Broken_Link_Text(place)});
    std::stable_sort(findings.begin(), findings.end(), [](const TFinding& a, const TFinding& b) {
        if (a.Start == nullptr || b.Start == nullptr) return a.Start == nullptr && b.Start != nullptr;
        return a.Start->Offset < b.Start->Offset;
    });
    return findings;
}

/// Calls `use` with every reported page and its findings, in page order.
template <typename TUse>
void For_Each_Finding_Page(const TCheck_Report& report, TUse use) {
    const THTML_Page_List& pages = report.Site.Pages();
    for (std::size_t i = 0; i < pages.Count(); ++i) {
        const THtml_Page& page = pages.Item(i);
        if (!Is_Reported(page)) continue;
        const TMessage_List messages = report.Messages(page);
        const std::vector<TBroken_Link_Place> links = report.Page_Links(page);
        use(page, Page_Findings(messages, links));
    }
}

/// A text on one line: line ends (a tag written over several lines) become blanks.
std::string One_Line(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

/// "PATH:LINE:COLUMN: SEVERITY: TEXT" for each finding; one about the whole
/// page is placed at its first character.
void Print_Gnu(std::ostream& out, const TCheck_Report& report) {
    For_Each_Finding_Page(report, [&](const THtml_Page& page, const std::vector<TFinding>& findings) {
        for (const TFinding& finding : findings)
            out << page.Path << ':' << (finding.Start != nullptr ? finding.Start->Line + 1 : 1) << ':'
                << (finding.Start != nullptr ? finding.Start->Column : 1) << ": "
                << Severity_Word(finding.Severity) << ": " << One_Line(finding.Text) << '\n';
    });
}

/// A file URI for an absolute path: every byte but the unreserved ones and
/// "/" percent-encoded, so that any file name gives a valid URI.
std::string File_Uri(std::string_view path) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri.push_back(c);
        } else {
            uri.push_back('%');
            uri.push_back(Hex[byte >> 4]);
            uri.push_back(Hex[byte & 0x0F]);
        }
    }
    return uri;
}

/// One SARIF 2.1.0 run: a rule for every kind of finding and a result for
/// every finding, written page by page.
void Print_Sarif(std::ostream& out, const TCheck_Report& report) {
    TJson_Stream json(out);
    json.Begin_Object();
    json.Key("$schema");
    json.Value("https://json.schemastore.org/sarif-2.1.0.json");
    json.Key("version");
    json.Value("2.1.0");
    json.Key("runs");
    json.Begin_Array();
    json.Begin_Object();
    json.Key("tool");
    nlohmann::json rules = nlohmann::json::array();
    for (const TKind_Row& row : Kind_Rows())
        rules.push_back(
            {{"id", row.Name},
             {"shortDescription", {{"text", row.Text}}},
             {"defaultConfiguration", {{"level", Severity_Word(Severity_Of(row.Level, row.Label))}}}});
    json.Value(
        {{"driver", {{"name", "brindle-check"}, {"version", BRINDLE_VERSION}, {"rules", std::move(rules)}}}});
    // Columns count characters on a UTF-8 page (and bytes on others).
    json.Key("columnKind");
    json.Value("unicodeCodePoints");
    json.Key("results");
    json.Begin_Array();
    For_Each_Finding_Page(report, [&](const THtml_Page& page, const std::vector<TFinding>& findings) {
        const std::string uri = File_Uri(page.Path);
        for (const TFinding& finding : findings) {
            // A finding about the whole page is placed at its first character.
            const TText_Location first{0, 1, 0};
            const TText_Location& start = finding.Start != nullptr ? *finding.Start : first;
            const TText_Location& finish = finding.Finish != nullptr ? *finding.Finish : first;
            nlohmann::json region = {{"startLine", start.Line + 1},
                                     {"startColumn", start.Column},
                                     {"endLine", finish.Line + 1},
                                     // SARIF's end column is the one after the last character.
                                     {"endColumn", finish.Column + 1}};
            nlohmann::json location = nlohmann::json::object();
            location["physicalLocation"] = {{"artifactLocation", {{"uri", uri}}},
                                            {"region", std::move(region)}};
            nlohmann::json result = {{"ruleId", Kind_Rows()[finding.Kind].Name},
                                     {"ruleIndex", finding.Kind},
                                     {"level", Severity_Word(finding.Severity)},
                                     {"message", {{"text", finding.Text}}}};
            result["locations"] = nlohmann::json::array({std::move(location)});
            json.Value(result);
        }
    });
    json.End_Array();
    json.Key("invocations");
    json.Value(nlohmann::json::array({{{"executionSuccessful", report.Site.Completed()}}}));
    json.End_Object();
    json.End_Array();
    json.End_Object();
    out << '\n';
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

/// Standard output through a buffer of its own that writes to the file
/// descriptor itself and keeps the first error a write met, so that a run
/// whose output was lost can say why.
class TOutput_Buffer final : public std::streambuf {
public:
    explicit TOutput_Buffer(int descriptor) : Descriptor(descriptor) {
        setp(Buffer.data(), Buffer.data() + Buffer.size());
    }
    TOutput_Buffer(const TOutput_Buffer&) = delete;
    TOutput_Buffer& operator=(const TOutput_Buffer&) = delete;

    /// The errno of the first write that failed, or 0.
    int Error() const { return Write_Error; }

protected:
    int_type overflow(int_type c) override {
        if (!Drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain() {
        const char* next = pbase();
        while (Write_Error == 0 && next < pptr()) {
            const ssize_t written = ::write(Descriptor, next, static_cast<std::size_t>(pptr() - next));
            if (written >= 0)
                next += written;
            else if (errno != EINTR)
                Write_Error = errno;
        }
        // What cannot be written is dropped: the run goes on to say so.
        setp(Buffer.data(), Buffer.data() + Buffer.size());
        return Write_Error == 0;
    }

    int Descriptor;
    int Write_Error = 0;
    std::array<char, 1 << 16> Buffer{};
};

/// The walk that Ctrl+C (SIGINT) or SIGTERM asks to stop, while one runs.
std::atomic<TSite_Exploration*> Interrupted_Site{nullptr};
static_assert(std::atomic<TSite_Exploration*>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the signal handler may only touch lock-free atomics");

extern "C" void Stop_On_Signal(int) {
    if (TSite_Exploration* const site = Interrupted_Site.load()) site->Set_Stop_Requested(true);
}

/// While it lives, Ctrl+C or a TERM signal stops the walk as Halt does: the
/// pages walked so far are reported and the run exits 3. The handler is used
/// once, so a second signal ends the program at once as it would have.
class TInterrupt_Stops_Walk {
public:
    explicit TInterrupt_Stops_Walk(TSite_Exploration& site) {
        Interrupted_Site.store(&site);
        struct sigaction action {};
        action.sa_handler = Stop_On_Signal;
        action.sa_flags = SA_RESETHAND | SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &Old_Int);
        ::sigaction(SIGTERM, &action, &Old_Term);
        // A signal held back by whoever started the program arrives now.
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        ::pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    }
    ~TInterrupt_Stops_Walk() {
        ::sigaction(SIGINT, &Old_Int, nullptr);
        ::sigaction(SIGTERM, &Old_Term, nullptr);
        Interrupted_Site.store(nullptr);
    }
    TInterrupt_Stops_Walk(const TInterrupt_Stops_Walk&) = delete;
    TInterrupt_Stops_Walk& operator=(const TInterrupt_Stops_Walk&) = delete;

private:
    struct sigaction Old_Int {};
    struct sigaction Old_Term {};
};

/// Flushes standard output; false, with the reason said on standard error,
/// when what was printed did not all reach it.
bool Output_Written(const TOutput_Buffer& buffer) {
    std::cout.flush();
    if (buffer.Error() == 0 && std::cout.good()) return true;
    std::cerr << "brindle-check: cannot write the output: "
              << (buffer.Error() != 0 ? std::strerror(buffer.Error()) : "write error") << '\n';
    return false;
}

int Run(int argc, char** argv, const TOutput_Buffer& output) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage << Help_Text;
            return Output_Written(output) ? 0 : Write_Failure_Status;
        }
        if (arg == "--version") {
            std::cout << "brindle-check " << BRINDLE_VERSION << '\n';
            return Output_Written(output) ? 0 : Write_Failure_Status;
        }
    }
    TCheck_Arguments arguments;
    try {
        arguments = Parse_Arguments(argc, argv);
    } catch (const TUsage_Error& error) {
        std::cerr << "brindle-check: " << error.Text << '\n' << Usage << "Try 'brindle-check --help'.\n";
        return 2;
    }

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
    if (const std::optional<TNotice> notice = options.Load_Options()) Print_Notice(*notice);
    if (arguments.Depth) options.Set_Number(TNumber_Option::Depth, *arguments.Depth);
    if (arguments.Site_Root) options.Set_Site_Root(Make_Absolute(*arguments.Site_Root));
    options.Set_Ignored_Links(arguments.Ignore);
    const TInspection_Settings settings = options.Make_Inspection_Settings();
    if (const std::string problem = Root_Problem(arguments.Root, settings.Page_Size_Limit);
        !problem.empty()) {
        std::cerr << "brindle-check: cannot read root '" << arguments.Root << "': " << problem << '\n';
        return 2;
    }

    TSite_Exploration site;
    site.Set_Root(arguments.Root);
    // The recorder keeps the tree's own texts, and only the pages' logs are
    // printed: a page's links are of no use once it has been walked.
    site.Set_Keep_Links(false);
    std::optional<TProgress_Line> progress;
    if (Shows_Progress(::isatty(STDERR_FILENO) == 1, arguments.Quiet)) progress.emplace(site);
    // Only the text and JSON formats show the tree.
    const bool shows_tree =
        arguments.Format == TOutput_Format::Text || arguments.Format == TOutput_Format::Json;
    TTree_Recorder tree(!arguments.Quiet && shows_tree, progress ? &*progress : nullptr);
    if (site.Begin_Scan()) {
        const TInterrupt_Stops_Walk interrupt(site);
        site.Execute(tree, options);
    }
    progress.reset();

    const TCheck_Report report(site, settings.Site_Root, options, !arguments.Ignore.empty());
    switch (arguments.Format) {
        case TOutput_Format::Text:
            if (arguments.Quiet)
                std::cout << site.Status() << '\n';
            else
                Print_Text(std::cout, tree, report);
            break;
        case TOutput_Format::Json:
            Print_Json(std::cout, tree, report, arguments.Quiet);
            break;
        case TOutput_Format::Gnu:
            Print_Gnu(std::cout, report);
            break;
        case TOutput_Format::Sarif:
            Print_Sarif(std::cout, report);
            break;
    }
    if (!Output_Written(output)) return Write_Failure_Status;
    // A report of part of the site is no pass, whatever it holds.
    if (!site.Completed()) return 3;
    return report.Fails(arguments.Fail_Level) ? 1 : 0;
}

}  // namespace
}  // namespace brindle

int main(int argc, char** argv) {
    brindle::TOutput_Buffer output(STDOUT_FILENO);
    std::streambuf* const standard = std::cout.rdbuf(&output);
    const int status = brindle::Run(argc, argv, output);
    std::cout.rdbuf(standard);
    return status;
}
