// Test support for the application's windows: acting on a modal dialog once
// it is up (arm before exec() or before the call that opens it), sending
// mouse events straight to a widget, and waiting on the event loop.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace brindle::test {

/// Polls for the active modal widget of type T and runs action on it once.
/// Gives up after timeout_ms, leaving a failure for the test to notice in
/// the dialog's result.
template <typename T>
void When_Modal_Appears(std::function<void(T*)> action, int timeout_ms = 5000) {
    auto* timer = new QTimer(qApp);
    auto elapsed = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        *elapsed += timer->interval();
        if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(widget);
        } else if (*elapsed > timeout_ms) {
            timer->stop();
            timer->deleteLater();
            qWarning("no modal dialog appeared");
        }
    });
    timer->start();
}

/// Types path into a file dialog's name box, as a user would, and accepts
/// the dialog. QFileDialog::selectFile is no stand-in: once the name box has
/// the focus it only selects the file in the listing, which may not have been
/// read yet, and the dialog then chooses nothing and stays open. A dialog that
/// still stays open is closed after a while, so that the test fails rather
/// than waits for ever.
inline void Choose_In_File_Dialog(QFileDialog* dialog, const QString& path) {
    // A file the dialog was opened with is put back into the name box once
    // the folder has been read: the name is typed after that.
    if (auto* model = dialog->findChild<QFileSystemModel*>()) {
        const QString folder = dialog->directory().absolutePath();
        static_cast<void>(QTest::qWaitFor([&] { return model->rowCount(model->index(folder)) > 0; }, 2000));
        QApplication::processEvents();
    }
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    else
        dialog->selectFile(path);
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    QTimer::singleShot(5000, dialog, [dialog] {
        if (!dialog->isVisible()) return;
        qWarning("the file dialog chose nothing and stayed open");
        dialog->reject();
    });
}

/// Sends one mouse event to widget at pos (widget coordinates).
inline void Send_Mouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                       Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

/// Runs the event loop until done() is true or timeout_ms have passed.
/// Runs a program through the shell and returns what it wrote (for
/// pdftotext, pdfinfo and pdffonts on printed files).
inline std::string Output_Of(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

inline bool Wait_For(const std::function<bool()>& done, int timeout_ms = 5000) {
    return QTest::qWaitFor(done, timeout_ms);
}

}  // namespace brindle::test
