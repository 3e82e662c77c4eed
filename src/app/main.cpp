// The desktop application: for now an empty frame window; every message of
// the program is shown in the application's own message dialog.
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <memory>

#include "app/message_dialog.h"
#include "reports/message_boxes.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindle"));

    // Messages raised while the application runs are shown as dialogs; the
    // default presenter takes over again before the application goes.
    brindle::Set_Message_Presenter(std::make_shared<brindle::TDialog_Presenter>());

    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Brindle - Web Site Validation"));
    frame.resize(800, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        frame.move(screen->availableGeometry().center() - frame.rect().center());
    frame.show();

    const int exit_code = QApplication::exec();
    brindle::Set_Message_Presenter(nullptr);
    return exit_code;
}
