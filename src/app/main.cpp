// The desktop application. Start-up runs in this order: the program's tables
// (built by the compiler, nothing to do at run time), the start-up window, the
// application's title, the frame window, the options (read from the options
// file) with all reporting switched on and the file history in the File menu,
// the about box, and the site named by the first command-line argument. Then
// the start-up window says Brindle is ready, and the message loop runs until
// the frame closes.
#include <QApplication>
#include <QStringList>
#include <exception>
#include <memory>

#include "app/main_form.h"
#include "app/message_dialog.h"
#include "app/notices.h"
#include "app/qt_launcher.h"
#include "app/splash_screen.h"
#include "options/options.h"
#include "options/options_file.h"
#include "reports/launch.h"
#include "messages/message_boxes.h"

int main(int argc, char** argv) {
    using namespace brindle;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindle"));
    QApplication::setApplicationVersion(QString::fromUtf8(Version_Text.data(), Version_Text.size()));

    // Messages raised while the application runs are shown as dialogs; the
    // default presenter takes over again before the application goes.
    Set_Message_Presenter(std::make_shared<TDialog_Presenter>());
    // Browsers and editors are started through Qt's process handling.
    Set_Process_Launcher(std::make_shared<TQt_Launcher>());

    TSplashScreen splash;
    std::unique_ptr<TMainForm> frame;
    bool started = false;
    try {
        splash.show();
        splash.Set_Progress(1);
        frame = std::make_unique<TMainForm>();
        // The options were read as the frame was made.
        if (const std::optional<TNotice>& notice = Options().Load_Notice()) Show_Notice(*notice);
        frame->Show_Frame();
        splash.raise();
        splash.Set_Progress(2);
        Options().Set_Reporting_Enabled(true);
        frame->Update_File_History();
        splash.Set_Progress(5);
        frame->Create_About_Box();
        splash.Set_Progress(6);
        const QStringList arguments = QApplication::arguments();
        if (arguments.size() > 1) {
            const QString root = Command_Line_Root(arguments.at(1));
            if (!root.isEmpty()) frame->OpenNamedSite(root);
        }
        started = true;
    } catch (const std::exception& error) {
        Show_Error("", error.what());
    }
    splash.Ready();
    if (!started) {
        Set_Process_Launcher(nullptr);
        Set_Message_Presenter(nullptr);
        return 1;
    }

    QObject::connect(frame.get(), &TMainForm::Closed, &app, [&splash] {
        splash.close();
        QApplication::quit();
    });
    const int exit_code = QApplication::exec();
    frame.reset();
    Set_Process_Launcher(nullptr);
    Set_Message_Presenter(nullptr);
    return exit_code;
}
