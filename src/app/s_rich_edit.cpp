/*
 * Edits plain text whose overlong lines are laid over several blocks, the blocks after a line's
 * first carrying a format mark, while callers go on counting whole lines. Set_Lines and
 * Insert_Text cut the text and set the marks; Lines joins the marked blocks again. Line_Starts
 * maps lines to blocks for the caret and scroll methods, from a cache that a change to the
 * document makes stale. May_Continue tells whether marks may exist; while it is false, line and
 * block numbers are the same and the map stays empty.
 */
#include "app/s_rich_edit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace brindle {

namespace {

/// The block format property that marks a block continuing the line before.
constexpr int Continuation_Property = QTextFormat::UserProperty + 1;

/// The ground of the rows that continue a line.
const QColor Continuation_Ground(232, 232, 232);

QTextBlockFormat Continuation_Format(QTextBlockFormat format) {
    format.setProperty(Continuation_Property, true);
    format.setBackground(Continuation_Ground);
    return format;
}

QTextBlockFormat Line_Start_Format(QTextBlockFormat format) {
    // Only a marked block loses its background, so a ground set for another reason survives.
    if (format.hasProperty(Continuation_Property)) {
        format.clearProperty(Continuation_Property);
        format.clearBackground();
    }
    return format;
}

/// The length of the next segment of text from `from`: Segment_Length units,
/// one less when that would part the two units of one character.
qsizetype Segment_Size(const QString& text, qsizetype from) {
    qsizetype size = std::min<qsizetype>(TSRichEdit::Segment_Length, text.size() - from);
    // With a Segment_Length of 4, three letters followed by a surrogate pair and one more letter
    // give 3, not 4. The test for size > 1 keeps the result above zero, without which the callers'
    // loops would not advance.
    if (from + size < text.size() && size > 1 && text.at(from + size - 1).isHighSurrogate() &&
        text.at(from + size).isLowSurrogate())
        --size;
    return size;
}

}  // namespace

TSRichEdit::TSRichEdit(QWidget* parent) : QPlainTextEdit(parent) {
    // A scroll bar announces the user's action before it moves; the queued
    // call reports it once the view is at its new place.
    connect(
        verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { emit OnVScroll(this); },
        Qt::QueuedConnection);
    connect(
        horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { emit OnHScroll(this); },
        Qt::QueuedConnection);
    // Bound to the document the edit has now; after a setDocument, changes would no longer reset
    // the cache.
    connect(document(), &QTextDocument::contentsChange, this, [this] { Line_Starts_Valid = false; });
}

void TSRichEdit::Set_Lines(const QStringList& lines) {
    const bool long_line = std::any_of(lines.begin(), lines.end(),
                                       [](const QString& line) { return line.size() > Segment_Length; });
    // Short lines need no marks, so each becomes one block. An empty list still leaves one empty
    // block, which Lines returns as one empty line.
    if (!long_line) {
        May_Continue = false;
        setPlainText(lines.join(u'\n'));
        return;
    }
    // The text with every segment on a block of its own, then the marks on
    // the blocks that continue a line, made all at once and outside the undo
    // history.
    QString text;
    qsizetype size = 0;
    for (const QString& line : lines) size += line.size() + 1;
    text.reserve(size + size / Segment_Length + 1);
    std::vector<int> continuations;
    int block = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (i > 0) {
            text += u'\n';
            ++block;
        }
        // Runs once even for an empty line, whose segment of 0 ends the loop. With a
        // Segment_Length of 4, a line of 10 units gives rows of 4, 4 and 2, the last two noted as
        // continuations.
        for (qsizetype from = 0; from < line.size() || from == 0;) {
            if (from > 0) {
                text += u'\n';
                continuations.push_back(++block);
            }
            const qsizetype segment = Segment_Size(line, from);
            text += QStringView(line).mid(from, segment);
            from += segment;
            if (segment == 0) break;
        }
    }
    May_Continue = true;
    setPlainText(text);
    QTextDocument* text_document = document();
    const bool undo = text_document->isUndoRedoEnabled();
    // Undo is off while the marks are set; otherwise an undo step could remove them and turn every
    // row into a line of its own.
    text_document->setUndoRedoEnabled(false);
    QTextCursor cursor(text_document);
    cursor.beginEditBlock();
    for (const int number : continuations) {
        cursor.setPosition(text_document->findBlockByNumber(number).position());
        cursor.setBlockFormat(Continuation_Format(cursor.blockFormat()));
    }
    cursor.endEditBlock();
    text_document->setUndoRedoEnabled(undo);
    text_document->setModified(false);
}

QStringList TSRichEdit::Lines() const {
    // Block by block: the document's plain text would turn no-break spaces
    // into spaces.
    QStringList lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (!lines.isEmpty() && Continues_Line(block))
            lines.back() += block.text();
        else
            lines.push_back(block.text());
    }
    return lines;
}

bool TSRichEdit::Continues_Line(const QTextBlock& block) {
    // Block 0 starts a line even when marked, since no line comes before it. The map of
    // Line_Starts is therefore never empty once May_Continue is set.
    return block.blockNumber() > 0 && block.blockFormat().boolProperty(Continuation_Property);
}

// An empty result means that line and block numbers agree, not that there are no lines. Otherwise
// entry n is the block where line n starts: lines of 1, 3 and 1 rows give 0, 1, 4. The reference
// is to the cache itself, so do not hold it across an edit.
const std::vector<int>& TSRichEdit::Line_Starts() const {
    if (!May_Continue) {
        Line_Start_Blocks.clear();
        return Line_Start_Blocks;
    }
    if (!Line_Starts_Valid) {
        Line_Start_Blocks.clear();
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            if (!Continues_Line(block)) Line_Start_Blocks.push_back(block.blockNumber());
        Line_Starts_Valid = true;
    }
    return Line_Start_Blocks;
}

int TSRichEdit::Line_Count() const {
    const std::vector<int>& starts = Line_Starts();
    return starts.empty() ? document()->blockCount() : static_cast<int>(starts.size());
}

QTextBlock TSRichEdit::Line_Block(int line) const {
    const std::vector<int>& starts = Line_Starts();
    const int clamped = Clamped_Line(line);
    return document()->findBlockByNumber(starts.empty() ? clamped
                                                        : starts[static_cast<std::size_t>(clamped)]);
}

int TSRichEdit::Line_Of_Block(const QTextBlock& block) const {
    const std::vector<int>& starts = Line_Starts();
    if (starts.empty()) return block.blockNumber();
    const auto after = std::upper_bound(starts.begin(), starts.end(), block.blockNumber());
    return std::max(0, static_cast<int>(after - starts.begin()) - 1);
}

// Line_Count is at least 1, because a document has at least one block, so the upper bound never
// falls below 0.
int TSRichEdit::Clamped_Line(int line) const { return std::clamp(line, 0, Line_Count() - 1); }

// The text must hold no line ends; Insert_Text splits at them first. Whatever stood behind the
// cursor moves along into the last row made, which is marked, and so stays in the same line.
void TSRichEdit::Insert_Segments(QTextCursor& cursor, const QString& text) {
    for (qsizetype from = 0; from < text.size();) {
        if (from > 0) {
            cursor.insertBlock(Continuation_Format(cursor.blockFormat()));
            May_Continue = true;
        }
        const qsizetype segment = Segment_Size(text, from);
        cursor.insertText(text.mid(from, segment));
        from += segment;
    }
}

void TSRichEdit::Insert_Text(const QString& text) {
    QTextCursor cursor = textCursor();
    // One edit block makes the removal of the selection and all insertions a single undo step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const QChar c = end ? QChar() : text.at(i);
        if (!end && c != u'\n' && c != u'\r' && c != QChar::ParagraphSeparator) continue;
        Insert_Segments(cursor, text.mid(start, i - start));
        // Text that ends with a line end comes here with an empty last piece, leaving the cursor
        // in the new empty line.
        if (end) break;
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
        // A new block would otherwise copy the mark of the row it splits, and Lines would join the
        // two lines.
        cursor.insertBlock(Line_Start_Format(cursor.blockFormat()));
        start = i + 1;
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TSRichEdit::keyPressEvent(QKeyEvent* event) {
    if (!isReadOnly() && event->matches(QKeySequence::InsertParagraphSeparator)) {
        // As the edit would, but the new block starts a line even in a row
        // that continues one.
        QTextCursor cursor = textCursor();
        cursor.insertBlock(Line_Start_Format(cursor.blockFormat()));
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TSRichEdit::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || source == nullptr || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Pasted and dropped text takes this way so that its long lines are cut and marked too.
    Insert_Text(source->text());
}

void TSRichEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString& commit = event->commitString();
    const bool line_end = std::any_of(commit.begin(), commit.end(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
    });
    // Insert_Text knows neither preedit text nor a replacement range, so events with either go to
    // the base class.
    if (!isReadOnly() && line_end && event->preeditString().isEmpty() && event->replacementLength() == 0) {
        Insert_Text(commit);
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void TSRichEdit::Caret_To_Line(int line) {
    const QTextBlock block = Line_Block(line);
    QTextCursor cursor(block);
    cursor.setPosition(block.position());
    setTextCursor(cursor);
}

void TSRichEdit::Scroll_To_Line(int line) {
    // The vertical scroll bar counts laid-out lines, so a wrapped paragraph
    // counts as many lines as it shows; the scroll bar stops at the end.
    verticalScrollBar()->setValue(Line_Block(line).firstLineNumber());
}

void TSRichEdit::Scroll_To_Position(int position) {
    // The character count includes the final paragraph separator: "abc" counts 4, so positions 0
    // to 3 are valid.
    const QTextBlock block = document()->findBlock(std::clamp(position, 0, document()->characterCount() - 1));
    verticalScrollBar()->setValue(block.firstLineNumber());
}

// When the view starts within a long line, this is that line's number, not the row's.
int TSRichEdit::First_Visible_Line() const { return Line_Of_Block(firstVisibleBlock()); }

}  // namespace brindle
