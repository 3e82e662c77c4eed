#include "app/splash_screen.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/tool_icons.h"
#include "options/options_file.h"

namespace brindle {

TSplashScreen::TSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Welcome to Brindle... please wait..."));

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* picture = new QLabel(frame);
    picture->setPixmap(Program_Picture(128));
    auto* name = new QLabel(QStringLiteral("<span style='font-size:20pt'><b>Brindle</b></span><br>"
                                           "Web Site Validation"),
                            frame);
    Version = new QLabel(
        QStringLiteral("Version: ") + QString::fromUtf8(Version_Text.data(), Version_Text.size()), frame);
    Progress = new QProgressBar(frame);
    Progress->setRange(0, Load_Steps);
    Progress->setValue(0);
    Progress->setTextVisible(false);
    Wait = new QLabel(QStringLiteral("Please wait while Brindle loads..."), frame);
    OK = new QPushButton(QStringLiteral("OK"), frame);
    OK->setEnabled(false);
    connect(OK, &QPushButton::clicked, this, &QWidget::close);

    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(Version);
    text->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addSpacing(16);
    top->addLayout(text, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Wait, 1);
    bottom->addWidget(OK);
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(16, 16, 16, 16);
    inside->addLayout(top);
    inside->addWidget(Progress);
    inside->addLayout(bottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    setAttribute(Qt::WA_DeleteOnClose, false);

    resize(sizeHint().expandedTo(QSize(420, 0)));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TSplashScreen::Set_Progress(int step) {
    Progress->setValue(step);
    Paint_Now();
}

void TSplashScreen::Ready() {
    Wait->setText(QStringLiteral("Brindle is Ready"));
    OK->setEnabled(true);
    OK->setDefault(true);
    OK->setFocus();
    Paint_Now();
}

void TSplashScreen::Paint_Now() {
    if (!isVisible()) return;
    repaint();
    // Lets the window system show what was painted before the next step runs.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace brindle
