// The exploration of a generated site in the desktop application against the
// exploration alone. The site: N pages (default 10,000) in folders of 100,
// each with a few sections of text, tables and lists, images with and without
// ALT, links to random pages of the site, to missing files, mail addresses
// and a remote site, so that a walk at depth 9 reaches nearly every page.
//
// Measured, on the offscreen platform:
// - the engine alone: TSite_Exploration::Execute with a sink that only
//   counts nodes, on one thread (what brindle-check does before printing);
// - the application: a frame window with one site window exploring the same
//   site on its thread, from OpenNamedSite until the thread has ended; the
//   nodes, the blocking calls to the window thread, and how late a 10 ms
//   timer of the window thread ran meanwhile (its worst and 99th-percentile
//   delay), which is how long the user would wait for the window to respond.
//
// Usage: explore_bench [--expand N] [pages]  measure as above, with the
//                                           tree expanded N levels (default 1)
//        explore_bench --write DIR [pages]    only write the site to DIR (to
//                                           compare with brindle-check)
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/site_form.h"
#include "app/site_tree_model.h"
#include "options/options.h"
#include "reports/message_boxes.h"
#include "site/site_exploration.h"

namespace brindle {
namespace {

constexpr int Pages_Per_Folder = 100;
constexpr int Image_Count = 40;

class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : State(seed) {}
    int Below(int limit) {
        State = State * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((State >> 33) % static_cast<std::uint64_t>(limit));
    }

private:
    std::uint64_t State;
};

std::string Page_Name(int page) {
    return "dir" + std::to_string(page / Pages_Per_Folder) + "/page" + std::to_string(page) + ".html";
}

std::string Page_Text(int page, int pages, TRandom& random) {
    std::string text = "<HTML><HEAD><TITLE>Page " + std::to_string(page) + "</TITLE></HEAD>\n<BODY>\n";
    text += "<A NAME=\"top\"></A><H1>Page " + std::to_string(page) + "</H1>\n";
    const int sections = 3 + random.Below(4);
    for (int section = 0; section < sections; ++section) {
        text += "<H2>Section " + std::to_string(section) + "</H2>\n";
        text +=
            "<P><FONT SIZE=2>Some <B>bold</B> and <I>italic</I> words about the section, long enough "
            "to make a realistic paragraph of text on a home page.</FONT>\n";
        text += "<P>A second paragraph with a <A HREF=\"#top\">link to the top</A>.\n";
        if (random.Below(2) == 0)
            text += "<TABLE BORDER=1><TR><TD>one<TD>two</TABLE>\n";
        else
            text += "<UL><LI>first<LI>second<LI>third</UL>\n";
        const int image = random.Below(Image_Count);
        text += "<IMG SRC=\"../images/pic" + std::to_string(image) + ".gif\"" +
                (random.Below(2) == 0 ? " ALT=\"picture\" WIDTH=32 HEIGHT=32>\n" : ">\n");
        for (int link = 0; link < 3; ++link) {
            const int target = random.Below(pages);
            text += "<A HREF=\"../" + Page_Name(target) + "\">page " + std::to_string(target) + "</A>\n";
        }
        if (random.Below(3) == 0)
            text += "<A HREF=\"missing" + std::to_string(section) + ".html\">gone</A>\n";
        if (random.Below(5) == 0) text += "<A HREF=\"mailto:webmaster@example.com\">mail</A>\n";
        if (random.Below(5) == 0) text += "<A HREF=\"http://www.example.com/\">elsewhere</A>\n";
    }
    return text + "</BODY></HTML>\n";
}

void Write_File(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

/// Writes the site and returns its root page.
std::string Write_Site(const std::filesystem::path& folder, int pages) {
    std::filesystem::create_directories(folder / "images");
    for (int image = 0; image < Image_Count; ++image)
        Write_File(folder / "images" / ("pic" + std::to_string(image) + ".gif"), std::string(800, 'i'));
    TRandom random(20240601);
    for (int page = 0; page < pages; ++page) {
        if (page % Pages_Per_Folder == 0)
            std::filesystem::create_directories(folder / ("dir" + std::to_string(page / Pages_Per_Folder)));
        Write_File(folder / Page_Name(page), Page_Text(page, pages, random));
    }
    return (folder / Page_Name(0)).string();
}

/// Counts the nodes; shows nothing.
class TCounting_Sink final : public TExploration_Sink {
public:
    long long Nodes = 0;
    TNode_Handle Add_Page_Node(TNode_Handle, const TExpanded_URL&, const std::string&, TNode_Icon,
                               bool) override {
        return static_cast<TNode_Handle>(++Nodes);
    }
    void Add_Repeated_Node(TNode_Handle, const TExpanded_URL&, const std::string&, TNode_Icon,
                           bool) override {
        ++Nodes;
    }
    void Add_Anchor_Node(TNode_Handle, const TExpanded_URL&, const std::string&, TNode_Icon, bool) override {
        ++Nodes;
    }
    void Add_Leaf_Node(TNode_Handle, const TExpanded_URL&, const std::string&, TNode_Icon, bool) override {
        ++Nodes;
    }
};

double Seconds_Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int Measure(const std::string& root, int expand) {
    Options().Set_Number(TNumber_Option::Depth, 9);
    Options().Set_Number(TNumber_Option::Expand, expand);

    // The engine alone.
    TSite_Exploration alone;
    alone.Set_Root(root);
    TCounting_Sink counter;
    auto start = std::chrono::steady_clock::now();
    if (alone.Begin_Scan()) alone.Execute(counter, Options());
    const double engine_seconds = Seconds_Since(start);
    std::printf("engine alone:   %.2f s, %zu pages, %lld nodes\n  %s\n", engine_seconds,
                alone.Pages().Count(), counter.Nodes, alone.Status().c_str());

    // The application.
    TMainForm frame;
    frame.show();
    std::vector<qint64> delays;
    QElapsedTimer since_tick;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        delays.push_back(std::max<qint64>(0, since_tick.elapsed() - 10));
        since_tick.restart();
    });
    start = std::chrono::steady_clock::now();
    frame.OpenNamedSite(QString::fromStdString(root));
    TSiteForm* site = frame.Site_Windows().back();
    since_tick.start();
    ticker.start();
    QEventLoop loop;
    QObject::connect(site, &TSiteForm::Exploration_Ended, &loop, &QEventLoop::quit);
    if (site->Exploring()) loop.exec();
    const double app_seconds = Seconds_Since(start);
    ticker.stop();
    std::sort(delays.begin(), delays.end());
    const qint64 worst = delays.empty() ? 0 : delays.back();
    const qint64 p99 = delays.empty() ? 0 : delays[delays.size() * 99 / 100];
    std::printf("application:    %.2f s, %zu pages, %d nodes, %d blocking calls\n  %s\n", app_seconds,
                site->Site().Pages().Count(), site->Tree_Model()->Node_Count(), site->Window_Calls(),
                site->Status_Text().toUtf8().constData());
    std::printf("waiting:        %.2f s of the exploration waited for the window thread\n",
                std::chrono::duration<double>(site->Window_Wait()).count());
    std::printf("window thread:  10 ms timer late by at most %lld ms (99%% within %lld ms)\n",
                static_cast<long long>(worst), static_cast<long long>(p99));
    std::printf("ratio:          %.2f\n", app_seconds / engine_seconds);
    return 0;
}

}  // namespace
}  // namespace brindle

int main(int argc, char** argv) {
    std::string write_folder;
    int pages = 10000;
    int expand = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--write" && i + 1 < argc)
            write_folder = argv[++i];
        else if (arg == "--expand" && i + 1 < argc)
            expand = std::atoi(argv[++i]);
        else
            pages = std::atoi(argv[i]);
    }
    if (pages <= 0) {
        std::fprintf(stderr, "usage: explore_bench [--expand N] [pages] | --write DIR [pages]\n");
        return 2;
    }
    try {
        if (!write_folder.empty()) {
            std::printf("%s\n", brindle::Write_Site(write_folder, pages).c_str());
            return 0;
        }
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // The options of the bench live in a folder of their own.
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        QApplication app(argc, argv);
        brindle::Set_Message_Presenter(std::make_shared<brindle::TStream_Presenter>(stderr));
        const std::string root =
            brindle::Write_Site(std::filesystem::path(home.path().toStdString()) / "site", pages);
        return brindle::Measure(root, expand);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "explore_bench: %s\n", error.what());
        return 1;
    }
}
