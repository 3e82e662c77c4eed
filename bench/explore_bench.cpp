// The exploration of a synthetic site (synthetic_site.h; N pages, default
// 10,000) in the desktop application against the exploration alone, both at
// depth 9.
//
// Measured, on the offscreen platform:
// - the engine alone: TSite_Exploration::Execute with a sink that only
//   counts nodes, on one thread (what brindle-check does before printing);
// - the application: a frame window with one site window exploring the same
//   site on its thread, from OpenNamedSite until the thread has ended; the
//   nodes, the steps carried to the window thread, and how late a 10 ms
//   timer of the window thread ran meanwhile (its worst and 99th-percentile
//   delay), which is how long the user would wait for the window to respond.
//
// - the application's peak memory (the process's peak resident size, taken
//   before the engine alone runs);
// - the processor time the program used while the application explored,
//   against the wall time: with --idle the exploration is slowed ("Idle")
//   from its start and should leave most of the processor to others.
//
// Usage: explore_bench [--expand N] [--seed S] [--idle] [--grab FILE] [pages]
//   --expand N   the tree opened N levels deep (default 1; 9 opens every node)
//   --idle       the application's exploration runs slowed, as after "Idle"
//   --grab FILE  a picture of the site window once it has explored
//   --seed S     the site's seed (default 1); site_generator with the same
//                pages and seed writes the same site, for brindle-check
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/site_form.h"
#include "app/site_tree_model.h"
#include "options/options.h"
#include "messages/message_boxes.h"
#include "walk/site_exploration.h"
#include "synthetic_site.h"

namespace brindle {
namespace {

/// Counts the nodes; shows nothing.
class TCounting_Sink final : public TNode_Text_Sink {
public:
    long long Nodes = 0;

private:
    TNode_Handle Add_Node(TNode_Handle, const std::string&, TNode_Icon, bool) override {
        return static_cast<TNode_Handle>(++Nodes);
    }
};

double Seconds_Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A size of /proc/self/status in KB ("VmHWM:", the peak resident size so
/// far; "VmRSS:", the resident size now); 0 when unknown.
long Status_KB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::char_traits<char>::length(field));
    return 0;
}

long Peak_Resident_KB() { return Status_KB("VmHWM:"); }

double Processor_Seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

int Measure(const std::string& root, int expand, bool idle, const QString& grab) {
    Options().Set_Number(TNumber_Option::Depth, 9);
    Options().Set_Number(TNumber_Option::Expand, expand);

    // The application.
    TMainForm frame;
    frame.show();
    std::vector<qint64> delays;
    QElapsedTimer since_tick;
    QElapsedTimer since_start;
    qint64 worst_at = 0;
    qint64 worst_so_far = -1;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        delays.push_back(std::max<qint64>(0, since_tick.elapsed() - 10));
        if (delays.back() > worst_so_far) {
            worst_so_far = delays.back();
            worst_at = since_start.elapsed();
        }
        since_tick.restart();
    });
    auto start = std::chrono::steady_clock::now();
    const double processor_start = Processor_Seconds();
    frame.OpenNamedSite(QString::fromStdString(root));
    TSiteForm* site = frame.Site_Windows().back();
    if (idle) site->Slow_Down();
    since_tick.start();
    since_start.start();
    ticker.start();
    QEventLoop loop;
    QObject::connect(site, &TSiteForm::Exploration_Ended, &loop, &QEventLoop::quit);
    if (site->Exploring()) loop.exec();
    const double app_seconds = Seconds_Since(start);
    const double processor_seconds = Processor_Seconds() - processor_start;
    ticker.stop();
    std::sort(delays.begin(), delays.end());
    const qint64 worst = delays.empty() ? 0 : delays.back();
    const qint64 p99 = delays.empty() ? 0 : delays[delays.size() * 99 / 100];
    if (!grab.isEmpty()) {
        // Let the window settle and draw the tree before it is taken.
        QEventLoop settle;
        QTimer::singleShot(500, &settle, &QEventLoop::quit);
        settle.exec();
        QWidget* window = site->parentWidget() != nullptr ? site->parentWidget() : site;
        if (!window->grab().save(grab))
            std::fprintf(stderr, "explore_bench: cannot write %s\n", qPrintable(grab));
    }
    // The peak so far is the application's own: the engine alone runs after it.
    const long app_peak_kb = Peak_Resident_KB();
    const long app_resident_kb = Status_KB("VmRSS:");

    // The engine alone.
    TSite_Exploration alone;
    alone.Set_Root(root);
    TCounting_Sink counter;
    start = std::chrono::steady_clock::now();
    if (alone.Begin_Scan()) alone.Execute(counter, Options());
    const double engine_seconds = Seconds_Since(start);

    std::printf("engine alone:   %.2f s, %zu pages, %lld nodes\n  %s\n", engine_seconds,
                alone.Pages().Count(), counter.Nodes, alone.Status().c_str());
    std::printf("application:    %.2f s, %zu pages, %d nodes, %d steps on the window thread\n  %s\n", app_seconds,
                site->Site().Pages().Count(), site->Tree_Model()->Node_Count(), site->Window_Calls(),
                site->Status_Text().toUtf8().constData());
    std::printf("waiting:        %.2f s of the exploration waited for the window thread\n",
                std::chrono::duration<double>(site->Window_Wait()).count());
    std::printf(
        "window thread:  10 ms timer late by at most %lld ms, ending %.2f s in (99%% within %lld ms)\n",
        static_cast<long long>(worst), static_cast<double>(worst_at) / 1000.0, static_cast<long long>(p99));
    std::printf("processor:      %.2f s used by both threads (%.0f%% of the wall time)%s\n",
                processor_seconds, 100.0 * processor_seconds / app_seconds, idle ? ", slowed" : "");
    std::printf(
        "memory:         the application peaked at %.1f MB (the whole process, before the engine alone ran);"
        " %.1f MB at its end\n",
        static_cast<double>(app_peak_kb) / 1024.0, static_cast<double>(app_resident_kb) / 1024.0);
    std::printf("tree:           %d nodes of %zu bytes, showing %zu texts, leading to %zu targets\n",
                site->Tree_Model()->Node_Count(), sizeof(TSite_Tree_Node), site->Tree_Model()->Text_Count(),
                site->Tree_Model()->Target_Count());
    std::printf("ratio:          %.2f\n", app_seconds / engine_seconds);
    return 0;
}

}  // namespace
}  // namespace brindle

int main(int argc, char** argv) {
    int pages = 10000;
    int expand = 1;
    std::uint64_t seed = 1;
    bool idle = false;
    QString grab;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--expand" && i + 1 < argc)
            expand = std::atoi(argv[++i]);
        else if (arg == "--idle")
            idle = true;
        else if (arg == "--grab" && i + 1 < argc)
            grab = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else
            pages = std::atoi(argv[i]);
    }
    if (pages <= 0) {
        std::fprintf(stderr, "usage: explore_bench [--expand N] [--seed S] [--idle] [--grab FILE] [pages]\n");
        return 2;
    }
    try {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // The options of the bench live in a folder of their own.
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        QApplication app(argc, argv);
        brindle::Set_Message_Presenter(std::make_shared<brindle::TStream_Presenter>(stderr));
        const std::string root = brindle::Generate_Synthetic_Site(
                                     std::filesystem::path(home.path().toStdString()) / "site", pages, seed)
                                     .Root.string();
        return brindle::Measure(root, expand, idle, grab);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "explore_bench: %s\n", error.what());
        return 1;
    }
}
