/*
 * Turns a mouse drag on a thin bar into a fixed height or width for a target widget. A press
 * creates the line widget, moves shift it, and the release removes it, sizes the target and emits
 * OnSized. The line widget's existence is the whole drag state: Dragging() only tests that
 * pointer. Separately, the bar filters its parent's events to stay along the parent's edge when no
 * layout is in charge.
 */
#include "app/splitter.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <algorithm>

namespace brindle {

TSplitter::TSplitter(QWidget* parent, TOrientation orientation) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    Set_Orientation(orientation);
    // The base constructor sets the parent before this class's event() override is in force, so
    // the watching is started here by hand.
    Follow_Parent();
}

// The line belongs to the window, not to the bar, so a bar destroyed in mid-drag has to take it
// away itself.
TSplitter::~TSplitter() { delete Drag_Line_Widget; }

void TSplitter::Set_Orientation(TOrientation orientation) {
    Bar_Orientation = orientation;
    if (orientation == TOrientation::Horizontal) {
        setMinimumSize(0, Thickness);
        setMaximumSize(QWIDGETSIZE_MAX, Thickness);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::SizeVerCursor);
    } else {
        setMinimumSize(Thickness, 0);
        setMaximumSize(Thickness, QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        setCursor(Qt::SizeHorCursor);
    }
    Place_Along_Parent();
}

QRect TSplitter::Drag_Line() const {
    if (!Drag_Line_Widget) return {};
    return Drag_Line_Widget->geometry();
}

void TSplitter::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    event->accept();
    if (!Target) {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                        QString::fromLatin1(No_Target_Message), QMessageBox::Ok, this);
        box.exec();
        return;
    }
    // The mouse is grabbed by the bar from the press to the release.
    End_Drag();
    // The bar's actual shape decides, not Bar_Orientation: 300 by 6 pixels gives a horizontal
    // line.
    Drag_Horizontal = height() < width();
    // Until the first move the line lies on the bar's own top (left) edge.
    Line_Point = QPoint(0, 0);
    Drag_Line_Widget = new QWidget(window());
    Drag_Line_Widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    Drag_Line_Widget->setAutoFillBackground(true);
    QPalette palette = Drag_Line_Widget->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::WindowText));
    Drag_Line_Widget->setPalette(palette);
    Show_Line();
    Drag_Line_Widget->show();
    Drag_Line_Widget->raise();
}

void TSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (!Dragging()) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    // Only the coordinate across the bar follows the mouse; the other stays 0, so the line keeps
    // starting at the bar's end. Values may be negative, above or left of the bar.
    const QPoint pos = event->position().toPoint();
    if (Drag_Horizontal)
        Line_Point.setY(pos.y());
    else
        Line_Point.setX(pos.x());
    Show_Line();
}

void TSplitter::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !Dragging()) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // The line goes before the target is checked, so it disappears even when there is nothing left
    // to resize. Line_Point keeps its value for the sum below.
    End_Drag();
    if (!Target) return;  // gone during the drag
    // The line's point, seen from the target's top-left corner, is the
    // target's new height (width). It cannot shrink below nothing.
    const QPoint in_target = Target->mapFromGlobal(mapToGlobal(Line_Point));
    // With the target's top at 100 on the screen and the line at 340, the height is 240; a line at
    // 80 gives -20, which becomes 0.
    const int size = std::max(0, Drag_Horizontal ? in_target.y() : in_target.x());
    if (Drag_Horizontal)
        Target->setFixedHeight(size);
    else
        Target->setFixedWidth(size);
    emit OnSized(size);
}

void TSplitter::Show_Line() {
    // From the line's point to the bar's far edge, one pixel thick, in the
    // window's coordinates.
    QWidget* owner = Drag_Line_Widget->parentWidget();
    // For a bar 300 wide at (10, 200) in the window and a line point of (0, -40), this gives (10,
    // 160) and an end at x 310, so the line is 300 by 1.
    const QPoint from = mapTo(owner, Line_Point);
    const QPoint to = Drag_Horizontal ? mapTo(owner, QPoint(width(), Line_Point.y()))
                                      : mapTo(owner, QPoint(Line_Point.x(), height()));
    Drag_Line_Widget->setGeometry(Drag_Horizontal ? QRect(from.x(), from.y(), to.x() - from.x(), 1)
                                                  : QRect(from.x(), from.y(), 1, to.y() - from.y()));
}

// Deleting the widget also clears the QPointer, which makes Dragging() false. With no drag under
// way this does nothing.
void TSplitter::End_Drag() { delete Drag_Line_Widget; }

void TSplitter::Follow_Parent() {
    // The old parent is let go first; if it has been destroyed the pointer is already null.
    if (Watched_Parent) Watched_Parent->removeEventFilter(this);
    Watched_Parent = parentWidget();
    if (Watched_Parent) Watched_Parent->installEventFilter(this);
    Place_Along_Parent();
}

void TSplitter::Place_Along_Parent() {
    // A layout places the bar itself; without one the bar spans the parent's
    // top (left) edge.
    QWidget* parent = parentWidget();
    if (!parent || parent->layout()) return;
    if (Bar_Orientation == TOrientation::Horizontal)
        setGeometry(0, 0, parent->width(), Thickness);
    else
        setGeometry(0, 0, Thickness, parent->height());
}

bool TSplitter::eventFilter(QObject* watched, QEvent* event) {
    // The parent already has its new size when this event arrives, so the bar can be measured from
    // it directly.
    if (watched == Watched_Parent && event->type() == QEvent::Resize) Place_Along_Parent();
    return QFrame::eventFilter(watched, event);
}

bool TSplitter::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) Follow_Parent();
    return QFrame::event(event);
}

}  // namespace brindle
