// The program's own modal message dialog and the presenter that shows every
// message of the core in it.
//
// The dialog is built afresh for each message: the caller's caption, the
// standard icon of the kind, the text wrapped to at most half the screen's
// width, and the requested buttons in their fixed order, laid out in dialog
// units of the dialog's font. Enter presses the default button, Esc the cancel
// button, and the close box answers Cancel. The buttons, captions, results and
// the choice of default and cancel button come from messages/message_boxes.h.
#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <utility>

#include "messages/message_boxes.h"

class QLabel;
class QPushButton;
class QFont;

namespace brindle {

/// The measures of a message dialog in pixels: the client area and where
/// each of its parts goes. Built by Message_Layout from the font's measures.
struct TMessage_Layout {
    QSize Client;         ///< the size of the client area
    QRect Icon;           ///< empty when the kind has no icon
    QRect Text;           ///< the wrapped text block
    QRect First_Button;   ///< the leftmost button; the others follow to its right
    int Button_Step = 0;  ///< from one button's left edge to the next one's
};

/// What the layout of a message dialog depends on.
struct TMessage_Metrics {
    int Average_Char_Width = 0;  ///< of the 52 letters A-Z and a-z, rounded down
    int Char_Height = 0;         ///< the font's height
    QSize Text;                  ///< the wrapped text's width and height
    bool Has_Icon = false;
    int Button_Count = 0;
    int Button_Caption_Width = 0;  ///< the widest caption; a button is never narrower
    int Caption_Width = 0;  ///< the window caption with its title bar's buttons; the client is never narrower
};

/// Lays a message dialog out: margins of 8 dialog units, spacing of 10, buttons
/// 50 by 14 with 4 between them, a 32-pixel icon; a horizontal dialog unit is a
/// quarter of the average character width, a vertical one an eighth of the
/// character height.
TMessage_Layout Message_Layout(const TMessage_Metrics& metrics);

/// The text of a message broken into lines no wider than max_width in font:
/// at spaces where it can, inside a word only when that word alone is wider.
/// Line ends in the text are kept.
QString Wrap_Message_Text(const QString& text, const QFont& font, int max_width);

/// The modal message dialog. exec() returns the TMessage_Result of the button
/// that closed it, as an int.
class TMessage_Dialog final : public QDialog {
    Q_OBJECT
public:
    /// Builds the dialog for a request, centred on the screen of parent (or
    /// the primary screen).
    explicit TMessage_Dialog(const TMessage_Request& request, QWidget* parent = nullptr);

    /// Shows the dialog modally and returns the result of the button pressed.
    TMessage_Result Run();

    /// The button, or null when the request does not have it.
    QPushButton* Button(TMessage_Button button) const;
    /// The message text as given (the label shows it wrapped).
    QString Text() const { return Message_Text; }
    /// The label that shows the wrapped text.
    QLabel* Text_Label() const { return Label; }
    /// The label that shows the icon, or null for a message without one.
    QLabel* Icon_Label() const { return Icon; }
    /// The layout the dialog was built with.
    const TMessage_Layout& Layout() const { return Measures; }

signals:
    /// The Help button was pressed; the dialog stays open.
    void Help_Requested(int help_context);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

public slots:
    /// The close box: the dialog answers Cancel.
    void reject() override;

private:
    QString Message_Text;
    int Help_Context = 0;
    QRect Screen_Rect;
    TMessage_Layout Measures;
    QLabel* Label = nullptr;
    QLabel* Icon = nullptr;
    std::array<QPushButton*, Message_Button_Count> Buttons{};
    QPushButton* Escape_Button = nullptr;
};

/// Shows a message in a TMessage_Dialog and returns its result. Call on the
/// GUI thread only; parent defaults to the application's active window.
TMessage_Result Show_Message_Dialog(const TMessage_Request& request, QWidget* parent = nullptr);

/// The desktop application's message presenter: each message is shown in a
/// TMessage_Dialog on the GUI thread. A message raised on another thread is
/// carried over to the GUI thread, and the raising thread waits for the
/// answer; the GUI thread must therefore keep running its event loop (never
/// wait for such a thread from the GUI thread while it may be presenting).
/// Without a QApplication the message is answered as Esc would answer it.
class TDialog_Presenter final : public TMessage_Presenter {
public:
    /// What the Help button does with the dialog's help context; by default
    /// nothing.
    using THelp_Handler = std::function<void(int help_context)>;

    explicit TDialog_Presenter(THelp_Handler help = {}) : Help(std::move(help)) {}
    TMessage_Result Present(const TMessage_Request& request) override;

private:
    TMessage_Result Present_Here(const TMessage_Request& request);
    THelp_Handler Help;
};

}  // namespace brindle
