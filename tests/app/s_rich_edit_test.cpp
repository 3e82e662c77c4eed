/*
 * Exercises an edit that may show one line of text as several blocks and must still count, scroll,
 * report and edit by whole lines. The fixture gives each test a fresh visible edit of short lines.
 * Some tests keep that text, where block and line numbers agree; others load longer lines through
 * Set_Lines, where they no longer do. A test then acts by calls, keys, clipboard or input method
 * events, and compares Lines, the caret and the scroll bars with what a line shown whole would
 * give.
 */
#include "app/s_rich_edit.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <functional>

namespace brindle {
namespace {

/// An edit of 200 numbered lines, about ten of them in view.
class SRichEdit_Test : public ::testing::Test {
protected:
    // The height holds ten line spacings and a little more, so 200 lines overflow it and the
    // vertical bar gets a range to scroll in. The edit has to be shown, because Qt holds back the
    // resize event of a hidden widget, and the bars take their ranges from the laid out viewport.
    void SetUp() override {
        QStringList lines;
        for (int i = 0; i < Line_Count; ++i) lines << QStringLiteral("line %1").arg(i);
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.setPlainText(lines.join('\n'));
        edit.resize(300, edit.fontMetrics().lineSpacing() * 10 + 20);
        edit.show();
    }
    // Gives the number of the block the caret is in. That equals the line number only while no
    // line is split, as with the short lines from SetUp.
    int Caret_Line() const { return edit.textCursor().blockNumber(); }

    static constexpr int Line_Count = 200;
    TSRichEdit edit;
};

TEST_F(SRichEdit_Test, Scroll_To_Line_Makes_The_Line_The_First_Visible_One) {
    // The caret is put on a line other than 0, so the check after the loop can tell an untouched
    // caret from one that was reset to the start or taken along.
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
            // About ten lines are in view, so at the maximum the first visible line is near 190.
            // The bound of 185 leaves room for differences in font height and margins.
            EXPECT_GT(edit.First_Visible_Line(), Line_Count - 15);
        }
    }
    EXPECT_EQ(Caret_Line(), 5) << "scrolling leaves the caret alone";
}

TEST_F(SRichEdit_Test, Scroll_To_Line_Counts_Lines_Of_Text_When_They_Wrap) {
    edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The first line has 40 + 200 * 5 = 1040 units and wraps into many rows at a width of 300. The
    // bar of a QPlainTextEdit counts rows, so its value for "third" is far more than 2. The fifty
    // lines after it let "third" reach the top.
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
    // The 500 units without wrapping are wider than the view, which gives the horizontal bar a
    // range. The text is set before the spies exist, so its effect on the bars is not counted.
    edit.setPlainText(edit.toPlainText() + "\n" + QString(500, 'x'));
    QSignalSpy vertical(&edit, &TSRichEdit::OnVScroll);
    QSignalSpy horizontal(&edit, &TSRichEdit::OnHScroll);
    int value_when_reported = -1;
    // Reads the bar while the signal is being handled. Qt emits actionTriggered before value()
    // changes, so a report passed straight on from there would see the old value 0. The start
    // value -1 tells that no report came at all.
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
    // Events are run before counting, so that a report still queued by Scroll_To_Line would be
    // seen as well.
    QCoreApplication::processEvents();
    EXPECT_EQ(vertical.count(), 1);
}

// Lines longer than a segment are shown in several blocks; the text as lines
// is the text that was set, whatever the lines' lengths.
TEST_F(SRichEdit_Test, A_Long_Line_Is_Shown_In_Blocks_And_Read_Back_Whole) {
    constexpr int S = TSRichEdit::Segment_Length;
    const QString emoji = QStringLiteral(u"\U0001F600");
    struct TCase {
        const char* Name;
        QStringList Lines;
        int Blocks;
    };
    // The blocks are counted per line: 3 * S - 5 units need three, so with "top", the empty line
    // and "end" the total is 1 + 3 + 1 + 1 = 6. An empty line still takes a block of its own.
    const TCase cases[] = {
        {"short lines", {"a", "", "b"}, 3},
        {"one segment exactly", {QString(S, 'x')}, 1},
        {"one unit more", {QString(S, 'x') + "y"}, 2},
        {"three segments between short lines", {"top", QString(3 * S - 5, 'x'), "", "end"}, 6},
        // A character of two units is not parted: the first block ends before it.
        {"a character of two units at the cut", {QString(S - 1, 'x') + emoji + "z"}, 2},
        {"empty text", {""}, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        edit.Set_Lines(c.Lines);
        EXPECT_EQ(edit.document()->blockCount(), c.Blocks);
        EXPECT_EQ(edit.Lines(), c.Lines);
        EXPECT_EQ(edit.Line_Count(), c.Lines.size());
        for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
            EXPECT_LE(block.text().size(), S);
            // The front of the emoji is the first of its two UTF-16 units. A block ending in it
            // would have the pair cut apart.
            EXPECT_FALSE(block.text().endsWith(emoji.front()));
        }
        EXPECT_FALSE(edit.document()->isModified());
        EXPECT_FALSE(edit.document()->isUndoAvailable());
    }
}

TEST_F(SRichEdit_Test, Lines_Of_Several_Blocks_Count_As_One_Line) {
    constexpr int S = TSRichEdit::Segment_Length;
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << (i % 10 == 3 ? QString(2 * S + 1, 'x') : QStringLiteral("line %1").arg(i));
    edit.Set_Lines(lines);
    ASSERT_EQ(edit.document()->blockCount(), 120);
    EXPECT_EQ(edit.Line_Count(), 100);
    for (const int line : {0, 3, 4, 13, 14, 99}) {
        SCOPED_TRACE(line);
        const QTextBlock block = edit.Line_Block(line);
        EXPECT_FALSE(TSRichEdit::Continues_Line(block));
        EXPECT_EQ(edit.Line_Of_Block(block), line);
        EXPECT_EQ(block.text(), lines[line].left(S));
        if (line == 3) {
            EXPECT_TRUE(TSRichEdit::Continues_Line(block.next()));
            EXPECT_EQ(edit.Line_Of_Block(block.next().next()), 3);
        }
    }
    EXPECT_EQ(edit.Line_Block(500).blockNumber(), 119);
    edit.Caret_To_Line(14);
    EXPECT_EQ(edit.textCursor().blockNumber(), 18);
    edit.Scroll_To_Line(50);
    EXPECT_EQ(edit.First_Visible_Line(), 50);
    EXPECT_EQ(edit.First_Visible_Block().text(), "line 50");
}

// The break between two blocks of one line is not text: typing, the Return
// key, pasting, deleting and undoing change the lines as they would change a
// line shown whole.
TEST_F(SRichEdit_Test, Edits_In_A_Long_Line_Change_Only_What_They_Touch) {
    constexpr int S = TSRichEdit::Segment_Length;
    QString line;
    for (int i = 0; line.size() < 3 * S + 10; ++i) line += QString::number(i % 10);
    const QStringList lines{"first", line, "last"};
    // The document position of the unit at offset in the long line.
    const auto at = [&](int offset) { return edit.Line_Block(1).position() + offset + offset / S; };
    struct TCase {
        const char* Name;
        int Offset;
        std::function<void()> Edit;
        QStringList Expected;
    };
    // The key is captured by value, because the returned function runs long after this parameter
    // is gone.
    const auto key = [&](Qt::Key k) { return [&, k] { QTest::keyClick(&edit, k); }; };
    const TCase cases[] = {
        {"a character typed in the third block",
         2 * S + 7,
         [&] { QTest::keyClicks(&edit, "#"); },
         {"first", line.left(2 * S + 7) + "#" + line.mid(2 * S + 7), "last"}},
        {"Return inside the second block",
         S + 5,
         key(Qt::Key_Return),
         {"first", line.left(S + 5), line.mid(S + 5), "last"}},
        {"Return at the start of the second block",
         S,
         key(Qt::Key_Return),
         {"first", line.left(S), line.mid(S), "last"}},
        {"Backspace at the start of the second block", S, key(Qt::Key_Backspace), lines},
        {"Delete at the end of the first block", S,
         [&] {
             QTextCursor cursor = edit.textCursor();
             // Offset S starts the caret at the start of the second block. One position back is
             // the end of the first block, on the other side of the same break.
             cursor.setPosition(cursor.position() - 1);
             edit.setTextCursor(cursor);
             QTest::keyClick(&edit, Qt::Key_Delete);
         },
         lines},
        {"Backspace at the start of the last line",
         3 * S + 10,
         [&] {
             edit.Caret_To_Line(2);
             QTest::keyClick(&edit, Qt::Key_Backspace);
         },
         {"first", line + "last"}},
        {"text with line ends pasted into the third block",
         2 * S + 1,
         [&] {
             QGuiApplication::clipboard()->setText("A\nB\r\nC");
             edit.paste();
         },
         {"first", line.left(2 * S + 1) + "A", "B", "C" + line.mid(2 * S + 1), "last"}},
        {"text with a line end from an input method",
         2 * S + 1,
         [&] {
             QInputMethodEvent event;
             event.setCommitString("A\nB");
             QCoreApplication::sendEvent(&edit, &event);
         },
         {"first", line.left(2 * S + 1) + "A", "B" + line.mid(2 * S + 1), "last"}},
        {"a long line pasted into the first block",
         3,
         [&] { edit.Insert_Text(QString(2 * S, 'p')); },
         {"first", line.left(3) + QString(2 * S, 'p') + line.mid(3), "last"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Loading the lines again also empties the undo history, so undoing as far as possible
        // goes back to these lines and not into the case before.
        edit.Set_Lines(lines);
        QTextCursor cursor(edit.document());
        cursor.setPosition(at(c.Offset));
        edit.setTextCursor(cursor);
        c.Edit();
        EXPECT_EQ(edit.Lines(), c.Expected);
        EXPECT_EQ(edit.Line_Count(), c.Expected.size());
        // Undone, the lines are as they were; redone, as edited.
        while (edit.document()->isUndoAvailable()) edit.undo();
        EXPECT_EQ(edit.Lines(), lines);
        while (edit.document()->isRedoAvailable()) edit.redo();
        EXPECT_EQ(edit.Lines(), c.Expected);
    }
}

TEST_F(SRichEdit_Test, Undoing_A_Deletion_Over_Several_Blocks_Gives_The_Line_Back) {
    constexpr int S = TSRichEdit::Segment_Length;
    const QStringList lines{"first", QString(S, 'a') + QString(S, 'b') + QString(S, 'c') + "d", "last"};
    edit.Set_Lines(lines);
    QTextCursor cursor(edit.document());
    cursor.setPosition(edit.Line_Block(1).position() + 10);
    // Two positions before the last line lies just before the "d", as one position is the line
    // end. The deletion thus crosses all three breaks inside the line and leaves ten "a" and the
    // "d".
    cursor.setPosition(edit.Line_Block(2).position() - 2, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.Lines(), (QStringList{"first", QString(10, 'a') + "d", "last"}));
    edit.undo();
    EXPECT_EQ(edit.Lines(), lines);
    // A second round of redo and undo shows that the history still holds the whole line after it
    // was used once.
    edit.redo();
    edit.undo();
    EXPECT_EQ(edit.Lines(), lines);
}

}  // namespace
}  // namespace brindle
