// The main of the application's tests: GoogleTest inside a running
// QApplication. Without a display the tests run on the offscreen platform,
// which needs no X server; set QT_QPA_PLATFORM to run them elsewhere.
//
// The options file, the file history and the last folder live in a
// temporary home and configuration folder, so that the tests neither read
// nor change the user's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (home.isValid()) {
        QDir(home.path()).mkpath(QStringLiteral("config"));
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
