// The main of the application's tests: GoogleTest inside a running
// QApplication. Without a display the tests run on the offscreen platform,
// which needs no X server; set QT_QPA_PLATFORM to run them elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtGlobal>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
