// A plain-text edit that reports when the user scrolls it and that can put
// its caret on, or scroll its view to, a line given by number. Lines are the
// lines of the text (paragraphs), counted from 0.
#pragma once

#include <QPlainTextEdit>

namespace brindle {

/// The edit. Give it QPlainTextEdit::NoWrap for listings, where a line of
/// text is a line on the screen.
class TSRichEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TSRichEdit(QWidget* parent = nullptr);

    /// Collapses the selection and puts the caret on the first character of
    /// line, brought into the range 0 to the line count - 1.
    void Caret_To_Line(int line);

    /// Scrolls vertically so that line, brought into the same range, is the
    /// first visible line, or as near to it as the end of the text allows.
    /// The caret stays where it is.
    void Scroll_To_Line(int line);

    /// The number of the first line in view.
    int First_Visible_Line() const;

signals:
    /// The view has scrolled vertically by the user's action on the scroll
    /// bar (or the wheel); emitted after the new position is in effect.
    void OnVScroll(brindle::TSRichEdit* sender_control);
    /// As OnVScroll, horizontally.
    void OnHScroll(brindle::TSRichEdit* sender_control);

private:
    int Clamped_Line(int line) const;
};

}  // namespace brindle
