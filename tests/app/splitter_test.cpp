/*
 * Drives a splitter bar with synthetic mouse events and checks its geometry, cursor and the size
 * it gives its target. TPanes builds the scene: a target pane fixed at 100 pixels beside a pane
 * that begins with the bar, so the bar's leading edge lies at 100. A drag is press, move and
 * release: the press puts the drag line on the bar's edge, a move shifts the line alone, and the
 * release resizes the target and clears the line. The target must be set before the press, which
 * otherwise opens a message box and starts no drag.
 */
#include "app/splitter.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QMessageBox>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "app/gui_test_support.h"

namespace brindle {
namespace {

using test::Send_Mouse;

/// A window of two panes, one above the other (or side by side): the upper
/// pane is the target; the lower one starts with the splitter.
struct TPanes {
    explicit TPanes(TOrientation orientation) {
        window.resize(400, 300);
        QBoxLayout* outer = orientation == TOrientation::Horizontal
                                ? static_cast<QBoxLayout*>(new QVBoxLayout(&window))
                                : new QHBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        upper = new QWidget(&window);
        lower = new QWidget(&window);
        outer->addWidget(upper);
        outer->addWidget(lower, 1);
        QBoxLayout* inner = orientation == TOrientation::Horizontal
                                ? static_cast<QBoxLayout*>(new QVBoxLayout(lower))
                                : new QHBoxLayout(lower);
        inner->setContentsMargins(0, 0, 0, 0);
        splitter = new TSplitter(lower, orientation);
        inner->addWidget(splitter);
        inner->addWidget(new QWidget(lower), 1);
        // A fixed size sets both the minimum and the maximum, so the layout cannot stretch the
        // target. A later height of 140 therefore shows that the splitter moved these limits too.
        if (orientation == TOrientation::Horizontal)
            upper->setFixedHeight(100);
        else
            upper->setFixedWidth(100);
        // Showing the window activates the layouts, so the tests can read final positions at once.
        window.show();
    }
    QWidget window;
    // These pointers own nothing: window deletes its two panes, and lower deletes the splitter.
    QWidget* upper = nullptr;
    QWidget* lower = nullptr;
    TSplitter* splitter = nullptr;
};

TEST(Splitter, Lies_Along_Its_Parent_With_The_Resize_Cursor) {
    TPanes across(TOrientation::Horizontal);
    EXPECT_EQ(across.splitter->height(), TSplitter::Thickness);
    EXPECT_EQ(across.splitter->width(), across.lower->width());
    EXPECT_EQ(across.splitter->y(), 0);
    EXPECT_EQ(across.splitter->cursor().shape(), Qt::SizeVerCursor);

    TPanes down(TOrientation::Vertical);
    EXPECT_EQ(down.splitter->width(), TSplitter::Thickness);
    EXPECT_EQ(down.splitter->height(), down.lower->height());
    EXPECT_EQ(down.splitter->x(), 0);
    EXPECT_EQ(down.splitter->cursor().shape(), Qt::SizeHorCursor);
}

TEST(Splitter, Without_A_Layout_Keeps_To_The_Top_Of_Its_Parent) {
    QWidget parent;
    parent.resize(300, 200);
    // Declared after its parent, the bar is destroyed first and leaves the parent's child list; in
    // the other order the parent would delete an object on the stack.
    TSplitter splitter(&parent);
    parent.show();
    EXPECT_EQ(splitter.geometry(), QRect(0, 0, 300, TSplitter::Thickness));
    // There is no layout here, so the bar has to follow the parent's resize by itself.
    parent.resize(350, 200);
    EXPECT_EQ(splitter.geometry(), QRect(0, 0, 350, TSplitter::Thickness));
    splitter.Set_Orientation(TOrientation::Vertical);
    EXPECT_EQ(splitter.geometry(), QRect(0, 0, TSplitter::Thickness, 200));
}

TEST(Splitter, A_Drag_Sets_The_Height_Of_The_Target_To_Reach_The_Line) {
    TPanes panes(TOrientation::Horizontal);
    panes.splitter->Set_TargetControl(panes.upper);
    QSignalSpy sized(panes.splitter, &TSplitter::OnSized);
    const int bar_top = panes.splitter->mapTo(&panes.window, QPoint(0, 0)).y();
    ASSERT_EQ(bar_top, 100);

    Send_Mouse(panes.splitter, QEvent::MouseButtonPress, QPoint(20, 3), Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(panes.splitter->Dragging());
    // the line starts at the bar's top edge and runs its whole width
    EXPECT_EQ(panes.splitter->Drag_Line(), QRect(0, bar_top, panes.splitter->width(), 1));

    // The position is local to the bar: y 40 puts the line at 100 + 40 = 140. The press offset of
    // 3 is not taken off, which would give 137.
    Send_Mouse(panes.splitter, QEvent::MouseMove, QPoint(20, 40), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(panes.splitter->Drag_Line(), QRect(0, bar_top + 40, panes.splitter->width(), 1));
    EXPECT_EQ(panes.upper->height(), 100) << "nothing changes before the release";

    Send_Mouse(panes.splitter, QEvent::MouseButtonRelease, QPoint(20, 40), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(panes.splitter->Dragging());
    EXPECT_TRUE(panes.splitter->Drag_Line().isEmpty());
    EXPECT_EQ(panes.upper->height(), 140);
    ASSERT_EQ(sized.count(), 1);
    EXPECT_EQ(sized.at(0).at(0).toInt(), 140);

    // dragged above the target's top, the target shrinks to nothing
    Send_Mouse(panes.splitter, QEvent::MouseButtonPress, QPoint(20, 3), Qt::LeftButton, Qt::LeftButton);
    Send_Mouse(panes.splitter, QEvent::MouseMove, QPoint(20, -500), Qt::NoButton, Qt::LeftButton);
    Send_Mouse(panes.splitter, QEvent::MouseButtonRelease, QPoint(20, -500), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(panes.upper->height(), 0);
}

TEST(Splitter, A_Vertical_Bar_Sets_The_Width) {
    TPanes panes(TOrientation::Vertical);
    panes.splitter->Set_TargetControl(panes.upper);
    Send_Mouse(panes.splitter, QEvent::MouseButtonPress, QPoint(3, 20), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(panes.splitter->Drag_Line(), QRect(100, 0, 1, panes.splitter->height()));
    // Positions left of the bar are negative: 100 - 30 = 70, which is also the new width, as the
    // target starts at 0.
    Send_Mouse(panes.splitter, QEvent::MouseMove, QPoint(-30, 20), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(panes.splitter->Drag_Line().x(), 70);
    Send_Mouse(panes.splitter, QEvent::MouseButtonRelease, QPoint(-30, 20), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(panes.upper->width(), 70);
}

TEST(Splitter, Without_A_Target_Says_So_And_Resizes_Nothing) {
    TPanes panes(TOrientation::Horizontal);
    QString text;
    // Registered before the press because the box is modal: the press does not return until
    // something closes it. The text is then ready for the check right after.
    test::When_Modal_Appears<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        box->accept();
    });
    Send_Mouse(panes.splitter, QEvent::MouseButtonPress, QPoint(20, 3), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(text, "You need to specify a targetcontrol");
    EXPECT_FALSE(panes.splitter->Dragging());
    // A refused press must leave no state behind that a following move and release could act on.
    Send_Mouse(panes.splitter, QEvent::MouseMove, QPoint(20, 40), Qt::NoButton, Qt::LeftButton);
    Send_Mouse(panes.splitter, QEvent::MouseButtonRelease, QPoint(20, 40), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(panes.upper->height(), 100);
}

TEST(Splitter, Other_Buttons_Do_Not_Drag) {
    TPanes panes(TOrientation::Horizontal);
    panes.splitter->Set_TargetControl(panes.upper);
    Send_Mouse(panes.splitter, QEvent::MouseButtonPress, QPoint(20, 3), Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(panes.splitter->Dragging());
}

}  // namespace
}  // namespace brindle
