#include "app/s_rich_edit.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QStringList>
#include <QTextBlock>

namespace brindle {
namespace {

/// An edit of 200 numbered lines, about ten of them in view.
class SRichEdit_Test : public ::testing::Test {
protected:
    void SetUp() override {
        QStringList lines;
        for (int i = 0; i < Line_Count; ++i) lines << QStringLiteral("line %1").arg(i);
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.setPlainText(lines.join('\n'));
        edit.resize(300, edit.fontMetrics().lineSpacing() * 10 + 20);
        edit.show();
    }
    int Caret_Line() const { return edit.textCursor().blockNumber(); }

    static constexpr int Line_Count = 200;
    TSRichEdit edit;
};

TEST_F(SRichEdit_Test, Scroll_To_Line_Makes_The_Line_The_First_Visible_One) {
    edit.Caret_To_Line(5);
    struct TCase {
        int Line;
        int First_Visible;  // -1: as far as the end of the text allows
    };
    for (const TCase c :
         {TCase{50, 50}, TCase{0, 0}, TCase{-5, 0}, TCase{199, -1}, TCase{1000, -1}, TCase{120, 120}}) {
        SCOPED_TRACE(c.Line);
        edit.Scroll_To_Line(c.Line);
        if (c.First_Visible >= 0) {
            EXPECT_EQ(edit.First_Visible_Line(), c.First_Visible);
        } else {
            EXPECT_EQ(edit.verticalScrollBar()->value(), edit.verticalScrollBar()->maximum());
            EXPECT_GT(edit.First_Visible_Line(), Line_Count - 15);
        }
    }
    EXPECT_EQ(Caret_Line(), 5) << "scrolling leaves the caret alone";
}

TEST_F(SRichEdit_Test, Scroll_To_Line_Counts_Lines_Of_Text_When_They_Wrap) {
    edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit.setPlainText(QString(40, 'w').repeated(1) + QStringLiteral(" word").repeated(200) +
                      "\nsecond\nthird\n" + QStringLiteral("more\n").repeated(50));
    edit.Scroll_To_Line(2);
    EXPECT_EQ(edit.First_Visible_Line(), 2);
    EXPECT_EQ(edit.document()->findBlockByNumber(edit.First_Visible_Line()).text(), "third");
}

TEST_F(SRichEdit_Test, Caret_To_Line_Collapses_The_Selection_At_The_Start_Of_The_Line) {
    struct TCase {
        int Line;
        int Expected;
    };
    for (const TCase c : {TCase{10, 10}, TCase{-3, 0}, TCase{Line_Count, Line_Count - 1}, TCase{0, 0}}) {
        SCOPED_TRACE(c.Line);
        QTextCursor selection(edit.document());
        selection.setPosition(3);
        selection.setPosition(40, QTextCursor::KeepAnchor);
        edit.setTextCursor(selection);
        edit.Caret_To_Line(c.Line);
        EXPECT_FALSE(edit.textCursor().hasSelection());
        EXPECT_EQ(edit.textCursor().position(), edit.document()->findBlockByNumber(c.Expected).position());
    }
}

TEST_F(SRichEdit_Test, Reports_Scrolling_By_The_User_After_It_Happened) {
    edit.setPlainText(edit.toPlainText() + "\n" + QString(500, 'x'));
    QSignalSpy vertical(&edit, &TSRichEdit::OnVScroll);
    QSignalSpy horizontal(&edit, &TSRichEdit::OnHScroll);
    int value_when_reported = -1;
    QObject::connect(&edit, &TSRichEdit::OnVScroll, &edit,
                     [&](TSRichEdit* sender) { value_when_reported = sender->verticalScrollBar()->value(); });

    edit.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCoreApplication::processEvents();
    ASSERT_EQ(vertical.count(), 1);
    EXPECT_EQ(vertical.at(0).at(0).value<TSRichEdit*>(), &edit);
    EXPECT_GT(value_when_reported, 0);
    EXPECT_EQ(value_when_reported, edit.verticalScrollBar()->value());

    edit.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCoreApplication::processEvents();
    EXPECT_EQ(horizontal.count(), 1);
    EXPECT_EQ(vertical.count(), 1);

    // scrolling by the program is not the user's scrolling
    edit.Scroll_To_Line(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(vertical.count(), 1);
}

}  // namespace
}  // namespace brindle
