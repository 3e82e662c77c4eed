#include "app/s_rich_edit.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace brindle {

TSRichEdit::TSRichEdit(QWidget* parent) : QPlainTextEdit(parent) {
    // A scroll bar announces the user's action before it moves; the queued
    // call reports it once the view is at its new place.
    connect(
        verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { emit OnVScroll(this); },
        Qt::QueuedConnection);
    connect(
        horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { emit OnHScroll(this); },
        Qt::QueuedConnection);
}

int TSRichEdit::Clamped_Line(int line) const { return std::clamp(line, 0, document()->blockCount() - 1); }

void TSRichEdit::Caret_To_Line(int line) {
    const QTextBlock block = document()->findBlockByNumber(Clamped_Line(line));
    QTextCursor cursor(block);
    cursor.setPosition(block.position());
    setTextCursor(cursor);
}

void TSRichEdit::Scroll_To_Line(int line) {
    // The vertical scroll bar counts laid-out lines, so a wrapped paragraph
    // counts as many lines as it shows; the scroll bar stops at the end.
    const QTextBlock block = document()->findBlockByNumber(Clamped_Line(line));
    verticalScrollBar()->setValue(block.firstLineNumber());
}

int TSRichEdit::First_Visible_Line() const { return firstVisibleBlock().blockNumber(); }

}  // namespace brindle
