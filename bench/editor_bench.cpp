// The annotated text editor on large pages: how long it takes to open a page
// of several shapes with the messages of its inspection, how long the window
// thread is then kept busy at worst (a 10 ms timer's delay), and the processor
// time the program uses while the editor stands idle and shown.
//
// Usage: editor_bench [--seconds S] [--shape N] [MB]
//   (default 5 seconds idle, every shape, 30 MB; --shape 0, 1 or 2 runs one)
// Runs on the platform Qt picks (offscreen unless told otherwise).
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/ate_form.h"
#include "inspection/html_page.h"
#include "options/options.h"
#include "messages/message_boxes.h"

namespace brindle {
namespace {

double Cpu_Seconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct TShape {
    const char* Name;
    std::string Line;  ///< written again and again
    bool One_Line;     ///< no line end between the pieces
};

/// Runs the event loop for `seconds`, with a 10 ms timer whose worst delay is
/// returned in milliseconds.
double Run_Loop(double seconds) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 worst = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worst = std::max(worst, now - last - 10);
        last = now;
    });
    timer.start();
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    return static_cast<double>(worst);
}

int Run(double idle_seconds, long long megabytes, int only_shape) {
    QTemporaryDir folder;
    const std::vector<TShape> shapes = {
        {"ordinary lines",
         "<P>Some <B>text</B> of a page, with <A HREF=\"x.html\">a link</A> on every line.\n", false},
        {"one long line", std::string(990, 'w') + "<B>b</B> ", true},
        {"1 MB line + short lines", "", false},
    };
    TInspection_Settings settings;
    settings.Inspect = true;
    settings.Log_Settings.Level_Switches = {true, true, true, true, false, false, false, false};
    settings.Log_Settings.Message_Limit = 99;
    const auto size = static_cast<std::size_t>(megabytes) * 1024 * 1024;
    std::printf("%-24s %8s %10s %14s %16s\n", "shape", "page MB", "open s", "worst wait ms", "idle CPU %");
    for (std::size_t index = 0; index < shapes.size(); ++index) {
        if (only_shape >= 0 && static_cast<std::size_t>(only_shape) != index) continue;
        const TShape& shape = shapes[index];
        const std::string path = (folder.path() + QStringLiteral("/page.html")).toStdString();
        {
            std::ofstream out(path, std::ios::binary);
            if (shape.Line.empty()) {
                out << "<HTML><BODY><P>" << std::string(1024 * 1024, 'x') << "\n";
                for (std::size_t written = 0; written < size; written += 60)
                    out << "<P>Some text of a page, on one of many short lines.\n";
            } else {
                for (std::size_t written = 0; written < size; written += shape.Line.size()) out << shape.Line;
            }
        }
        THtml_Page page{TURL_File(path), settings};
        page.Unload();

        const auto start = std::chrono::steady_clock::now();
        TATEForm* editor = TATEForm::Create_With_Messages(nullptr, page.Log, path, TEditor_Font{});
        QApplication::processEvents();
        const double open = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Settle, then measure the idle editor.
        Run_Loop(1.0);
        const double cpu_before = Cpu_Seconds();
        const double worst = Run_Loop(idle_seconds);
        const double cpu = Cpu_Seconds() - cpu_before;
        std::printf("%-24s %8.1f %10.2f %14.0f %16.1f\n", shape.Name, static_cast<double>(size) / 1048576.0,
                    open, worst, 100.0 * cpu / idle_seconds);
        std::fflush(stdout);
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
        delete editor;
    }
    return 0;
}

}  // namespace
}  // namespace brindle

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    double seconds = 5;
    long long megabytes = 30;
    int shape = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (arg == "--shape" && i + 1 < argc)
            shape = std::atoi(argv[++i]);
        else
            megabytes = std::atoll(argv[i]);
    }
    if (seconds <= 0 || megabytes <= 0) {
        std::fprintf(stderr, "usage: editor_bench [--seconds S] [MB]\n");
        return 2;
    }
    // Questions and notices go to standard error.
    brindle::Set_Message_Presenter(std::make_shared<brindle::TStream_Presenter>(stderr));
    return brindle::Run(seconds, megabytes, shape);
}
