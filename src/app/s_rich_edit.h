// A plain-text edit that reports when the user scrolls it and that can put
// its caret on, or scroll its view to, a line given by number. Lines are the
// lines of the text, counted from 0.
//
// A line longer than Segment_Length characters is shown as several blocks
// (rows) of at most that length, each after the first marked as continuing
// the line before it and drawn on a grey ground: laying out and drawing a
// block costs time in proportion to its length, and a line of many
// megabytes would otherwise keep the window busy for minutes and, while the
// caret blinks, use the processor all the time. The break between the rows
// of one line is not part of the text: Lines() joins them again, and the
// edit keeps the marks right through typing, the Return key, pasting,
// deleting and undoing (the Return key and pasting start new lines; deleting
// the break between two rows of one line leaves the line as it was).
#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <vector>

class QTextBlockFormat;

namespace brindle {

/// The edit. Give it QPlainTextEdit::NoWrap for listings, where a line of
/// text is a line on the screen (or several, for a very long line).
class TSRichEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    /// The longest block a line is shown in, in UTF-16 units. A block is cut
    /// one unit short of it rather than between the two halves of a character.
    static constexpr int Segment_Length = 4096;

    explicit TSRichEdit(QWidget* parent = nullptr);

    /// Replaces the text by these lines, a long line shown in several blocks.
    /// As setPlainText: the undo history is cleared.
    void Set_Lines(const QStringList& lines);
    /// The text as lines: the blocks of each line joined.
    QStringList Lines() const;
    /// The number of lines (at least 1).
    int Line_Count() const;
    /// The first block of line, brought into the range 0 to Line_Count() - 1.
    QTextBlock Line_Block(int line) const;
    /// The number of the line that block belongs to.
    int Line_Of_Block(const QTextBlock& block) const;
    /// The block continues the line of the block before it.
    static bool Continues_Line(const QTextBlock& block);

    /// Inserts text at the caret in place of the selection, as pasting does:
    /// "\n", "\r", "\r\n" and the paragraph separator start new lines, and a
    /// long line is shown in several blocks.
    /// Text with line ends goes in through here (pasting, dropping and input
    /// methods do): QTextCursor::insertText and insertPlainText give a new
    /// block the mark of the block it splits, so that a line end put into a
    /// continuing row that way would be lost.
    void Insert_Text(const QString& text);

    /// Collapses the selection and puts the caret on the first character of
    /// line, brought into the range 0 to the line count - 1.
    void Caret_To_Line(int line);

    /// Scrolls vertically so that line, brought into the same range, is the
    /// first visible line, or as near to it as the end of the text allows.
    /// The caret stays where it is.
    void Scroll_To_Line(int line);
    /// As Scroll_To_Line, for the block that holds the document position.
    void Scroll_To_Position(int position);

    /// The number of the first line in view (the line of the first block in
    /// view).
    int First_Visible_Line() const;
    /// The first block in view.
    QTextBlock First_Visible_Block() const { return firstVisibleBlock(); }

signals:
    /// The view has scrolled vertically by the user's action on the scroll
    /// bar (or the wheel); emitted after the new position is in effect.
    void OnVScroll(brindle::TSRichEdit* sender_control);
    /// As OnVScroll, horizontally.
    void OnHScroll(brindle::TSRichEdit* sender_control);

protected:
    /// The Return key starts a new line, never a new row of the line.
    void keyPressEvent(QKeyEvent* event) override;
    /// Pasted and dropped text goes through Insert_Text.
    void insertFromMimeData(const QMimeData* source) override;
    /// So does text an input method commits with a line end in it.
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    int Clamped_Line(int line) const;
    /// The number of the first block of every line; empty while no block
    /// continues a line, which spares the count on ordinary text.
    const std::vector<int>& Line_Starts() const;
    /// Inserts one line's text at cursor, a long one in several blocks.
    void Insert_Segments(QTextCursor& cursor, const QString& text);

    /// Some block of the document may continue a line (set when one is
    /// made, cleared when the text is replaced by short lines).
    bool May_Continue = false;
    mutable std::vector<int> Line_Start_Blocks;
    mutable bool Line_Starts_Valid = false;
};

}  // namespace brindle
