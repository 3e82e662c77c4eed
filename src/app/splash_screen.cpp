/*
 * Builds a frameless window that shows start-up progress and then waits to be dismissed. A caller
 * moves the bar with Set_Progress and finishes with Ready; both end in Paint_Now, because work on
 * the same thread would otherwise hold back the painting. The enabled state of the OK button
 * doubles as the flag that the start-up is over. An application-wide event filter, installed by
 * Ready, lasts until the window is hidden.
 */
#include "app/splash_screen.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/program_banner.h"

namespace brindle {

TSplashScreen::TSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Welcome to Brindle... please wait..."));

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    const TProgram_Banner banner = Make_Program_Banner(
        frame, 128, 16, QStringLiteral("<span style='font-size:20pt'><b>Brindle</b></span><br>Web Site Validation"));
    Version = banner.Version;
    Progress = new QProgressBar(frame);
    Progress->setRange(0, Load_Steps);
    Progress->setValue(0);
    Progress->setTextVisible(false);
    Wait = new QLabel(QStringLiteral("Please wait while Brindle loads..."), frame);
    OK = new QPushButton(QStringLiteral("OK"), frame);
    OK->setEnabled(false);
    connect(OK, &QPushButton::clicked, this, &QWidget::close);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Wait, 1);
    bottom->addWidget(OK);
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(16, 16, 16, 16);
    inside->addLayout(banner.Layout);
    inside->addWidget(Progress);
    inside->addLayout(bottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The width is at least 420 pixels and the height comes from the layout: a hint of 300 by 180
    // becomes 420 by 180.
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
    // hideEvent takes the filter off again, so it is installed only while there is a visible
    // window to hide.
    if (isVisible()) qApp->installEventFilter(this);
}

void TSplashScreen::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // While OK is disabled these keys go to the base class and do not close the window.
    if (OK->isEnabled() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TSplashScreen::eventFilter(QObject* watched, QEvent* event) {
    // The user has turned to another window: this one goes out of the way.
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) {
        // The filter sees events for other kinds of object too; one that is not a widget gives
        // null here and is passed over.
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (widget != nullptr && widget->window() != this) close();
    }
    // The event still travels on, so the click that closes this window also reaches the widget it
    // was meant for.
    return QWidget::eventFilter(watched, event);
}

void TSplashScreen::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

void TSplashScreen::Paint_Now() {
    if (!isVisible()) return;
    // Unlike update(), repaint() does not wait for the event loop to come round.
    repaint();
    // Lets the window system show what was painted before the next step runs.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace brindle
