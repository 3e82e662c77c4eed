/*
 * Shows a modal message box and returns the answer chosen, from the window thread or from a worker
 * thread. The constructor wraps the text, measures it with the captions, and hands the measures to
 * Message_Layout, which is plain arithmetic on them and touches no widget. The resulting
 * rectangles then place the icon, the label and the row of buttons. Each button except Help ends
 * the dialog through done(), and Run() turns that number back into a TMessage_Result.
 * TDialog_Presenter sits on top: it moves the call to the window thread, or gives the unattended
 * answer when there is no running GUI.
 */
#include "app/message_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <QThread>
#include <algorithm>
#include <optional>

#include "app/qt_text.h"

namespace brindle {
namespace {

// The measures of the dialog, in dialog units.
constexpr int Horizontal_Margin = 8;
constexpr int Vertical_Margin = 8;
constexpr int Horizontal_Spacing = 10;
constexpr int Vertical_Spacing = 10;
constexpr int Button_Width = 50;
constexpr int Button_Height = 14;
constexpr int Button_Gap = 4;
// Unlike the measures above, this one is used as it stands and does not grow with the font.
constexpr int Icon_Size = 32;  // pixels
// Room on either side of a caption that would not fit the standard width.
constexpr int Caption_Padding = 4;

/// n * numerator / denominator, rounded to the nearest integer.
int Scale(int n, int numerator, int denominator) { return (n * numerator + denominator / 2) / denominator; }

// SP_CustomBase stands for "no icon": the constructor compares against it to decide whether the
// layout reserves room for one.
QStyle::StandardPixmap Standard_Icon(TMessage_Kind kind) {
    switch (kind) {
        case TMessage_Kind::Warning:
            return QStyle::SP_MessageBoxWarning;
        case TMessage_Kind::Error:
            return QStyle::SP_MessageBoxCritical;
        case TMessage_Kind::Information:
            return QStyle::SP_MessageBoxInformation;
        case TMessage_Kind::Confirmation:
            return QStyle::SP_MessageBoxQuestion;
        case TMessage_Kind::Custom:
            break;
    }
    return QStyle::SP_CustomBase;
}

/// The average width of a character: the 52 letters A-Z and a-z set in the
/// font, divided by 52.
int Average_Char_Width(const QFontMetrics& metrics) {
    QString letters;
    for (char c = 'A'; c <= 'Z'; ++c) letters += QLatin1Char(c);
    for (char c = 'a'; c <= 'z'; ++c) letters += QLatin1Char(c);
    // Integer division drops the fraction: letters 340 pixels wide in all give 6, not 6.5.
    return metrics.horizontalAdvance(letters) / 52;
}

/// Lays text out in lines of at most max_width and appends them to lines;
/// the spaces at a break belong to neither line.
void Lay_Out(const QString& text, const QFont& font, int max_width, QTextOption::WrapMode mode,
             QStringList& lines, QList<qreal>* widths = nullptr) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(mode);
    layout.setTextOption(option);
    layout.beginLayout();
    // Each line needs its width before the next is created, since the width decides where the next
    // one starts. An invalid line means that the text is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(max_width);
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        QString piece = text.mid(line.textStart(), line.textLength());
        while (!piece.isEmpty() && piece.back().isSpace()) piece.chop(1);
        lines << piece;
        // Under WordWrap a word that is too long stays whole and runs past the limit, so this
        // width can exceed max_width; Wrap_Line relies on that to find such words.
        if (widths) *widths << line.naturalTextWidth();
    }
}

/// Breaks one line of text (no line ends in it) into lines of at most
/// max_width: between words, and inside a word only when the word alone is
/// wider than that.
void Wrap_Line(const QString& line, const QFont& font, int max_width, QStringList& lines) {
    // An empty line is passed on as one, so blank lines between paragraphs of a message survive.
    if (line.isEmpty()) {
        lines << QString();
        return;
    }
    QStringList by_words;
    QList<qreal> widths;
    Lay_Out(line, font, max_width, QTextOption::WordWrap, by_words, &widths);
    for (qsizetype i = 0; i < by_words.size(); ++i) {
        // Both lists started empty and grew together, so index i means the same line in each. Only
        // a line that is still too wide is laid out again, this time with breaks allowed between
        // any two characters.
        if (widths[i] <= max_width)
            lines << by_words[i];
        else
            Lay_Out(by_words[i], font, max_width, QTextOption::WrapAnywhere, lines);
    }
}

}  // namespace

TMessage_Layout Message_Layout(const TMessage_Metrics& metrics) {
    // A horizontal unit is a quarter of the average character width, a vertical one an eighth of
    // the character height. With a font 6 wide and 13 high, a button is (50 * 6 + 2) / 4 = 75 wide
    // and (14 * 13 + 4) / 8 = 23 high.
    const auto h_units = [&](int n) { return Scale(n, metrics.Average_Char_Width, 4); };
    const auto v_units = [&](int n) { return Scale(n, metrics.Char_Height, 8); };

    const int h_margin = h_units(Horizontal_Margin);
    const int v_margin = v_units(Vertical_Margin);
    const int h_spacing = h_units(Horizontal_Spacing);
    const int v_spacing = v_units(Vertical_Spacing);
    // All buttons share one width, so the widest caption sets it for the whole row once it
    // outgrows the standard width.
    const int button_width =
        std::max(h_units(Button_Width), metrics.Button_Caption_Width + 2 * h_units(Caption_Padding));
    const int button_height = v_units(Button_Height);
    const int button_gap = h_units(Button_Gap);

    const int icon_block = metrics.Has_Icon ? Icon_Size + h_spacing : 0;
    const int text_block_height =
        metrics.Has_Icon ? std::max(metrics.Text.height(), Icon_Size) : metrics.Text.height();
    // There is one gap fewer than there are buttons: three of 75 with gaps of 6 take 237. The test
    // for zero keeps the row from getting a negative width.
    const int row_width = metrics.Button_Count > 0
                              ? metrics.Button_Count * button_width + (metrics.Button_Count - 1) * button_gap
                              : 0;

    TMessage_Layout layout;
    // The wider of text block and button row decides, plus the margins. With a text of 200, an
    // icon block of 32 + 15 and a row of 237, that is 247 + 2 * 12 = 271. Caption_Width is
    // compared with the whole client width, so the margins are not added to it.
    layout.Client = QSize(std::max(std::max(icon_block + metrics.Text.width(), row_width) + 2 * h_margin,
                                   metrics.Caption_Width),
                          text_block_height + button_height + v_spacing + 2 * v_margin);
    if (metrics.Has_Icon) layout.Icon = QRect(h_margin, v_margin, Icon_Size, Icon_Size);
    layout.Text = QRect(QPoint(h_margin + icon_block, v_margin), metrics.Text);
    // The row is centred in the final client width, which the caption may have widened: (271 -
    // 237) / 2 = 17 in the example above.
    layout.First_Button = QRect((layout.Client.width() - row_width) / 2,
                                v_margin + text_block_height + v_spacing, button_width, button_height);
    layout.Button_Step = button_width + button_gap;
    return layout;
}

QString Wrap_Message_Text(const QString& text, const QFont& font, int max_width) {
    QString plain = text;
    // The pairs must go first; replacing single carriage returns before them would turn each pair
    // into two line breaks.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString& line : plain.split(QLatin1Char('\n')))
        Wrap_Line(line, font, std::max(max_width, 1), lines);
    return lines.join(QLatin1Char('\n'));
}

TMessage_Dialog::TMessage_Dialog(const TMessage_Request& request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Message_Text(QString::fromStdString(request.Text)),
      Help_Context(request.Help_Context) {
    setWindowTitle(QString::fromStdString(request.Caption));

    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // The fallback size lets wrapping and centring work when no screen is reported.
    Screen_Rect = screen ? screen->geometry() : QRect(0, 0, 800, 600);

    // Measure everything in the dialog's own font.
    const QFontMetrics metrics(font());
    const QString wrapped = Wrap_Message_Text(Message_Text, font(), Screen_Rect.width() / 2);
    // No wrapping flag is passed, so only the breaks Wrap_Message_Text put in count, and the
    // measured size matches the lines the label will show.
    const QRect text_rect = metrics.boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, wrapped);

    const QStyle::StandardPixmap icon_id = Standard_Icon(request.Kind);
    const bool has_icon = icon_id != QStyle::SP_CustomBase;

    TMessage_Metrics measures;
    measures.Average_Char_Width = Average_Char_Width(metrics);
    measures.Char_Height = metrics.height();
    measures.Text = text_rect.size();
    measures.Has_Icon = has_icon;
    for (const TMessage_Button_Row& row : Message_Button_Table) {
        // The same table and the same test are used again when the buttons are made, so the
        // counted row and the real row agree.
        if (!Has_Button(request.Buttons, row.Button)) continue;
        ++measures.Button_Count;
        QString caption = To_QString(row.Caption);
        // The mark of the shortcut letter is not drawn and must not add to the width.
        caption.remove(QLatin1Char('&'));
        measures.Button_Caption_Width =
            std::max(measures.Button_Caption_Width, metrics.horizontalAdvance(caption));
    }
    // The caption is not cut: title bars set it in bold, beside the
    // window's icon and three buttons.
    QFont caption_font = font();
    caption_font.setBold(true);
    const int title_bar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    measures.Caption_Width =
        QFontMetrics(caption_font).horizontalAdvance(windowTitle()) + 4 * title_bar + 2 * Caption_Padding;
    Measures = Message_Layout(measures);

    if (has_icon) {
        Icon = new QLabel(this);
        Icon->setGeometry(Measures.Icon);
        const QIcon icon = style()->standardIcon(icon_id, nullptr, this);
        Icon->setPixmap(icon.pixmap(QSize(Icon_Size, Icon_Size), devicePixelRatioF()));
    }

    Label = new QLabel(this);
    // Plain text keeps message content that looks like markup from being interpreted by the label.
    Label->setTextFormat(Qt::PlainText);
    Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label->setContentsMargins(0, 0, 0, 0);
    Label->setText(wrapped);
    Label->setGeometry(Measures.Text);

    // One row of buttons, in the fixed order, each closing the dialog with
    // its result; Help alone leaves it open.
    QRect button_rect = Measures.First_Button;
    for (const TMessage_Button_Row& row : Message_Button_Table) {
        if (!Has_Button(request.Buttons, row.Button)) continue;
        auto* button = new QPushButton(To_QString(row.Caption), this);
        button->setGeometry(button_rect);
        button_rect.translate(Measures.Button_Step, 0);
        // Slots are indexed by the button's enum value, not by its position in the row, so
        // Button() can find it directly.
        Buttons[static_cast<std::size_t>(row.Button)] = button;
        if (row.Button == TMessage_Button::Help) {
            connect(button, &QPushButton::clicked, this, [this] { emit Help_Requested(Help_Context); });
        } else {
            const int result = static_cast<int>(row.Result);
            connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        }
    }
    // The lookup by Button() works only after the loop above has filled the slots; the same goes
    // for the Esc button below.
    if (const std::optional<TMessage_Button> button = Default_Button(request.Buttons)) {
        QPushButton* default_button = Button(*button);
        default_button->setDefault(true);
        default_button->setFocus();
    }
    if (const std::optional<TMessage_Button> button = Cancel_Button(request.Buttons))
        Escape_Button = Button(*button);

    setFixedSize(Measures.Client);
    // This first placement knows only the client size; showEvent corrects it by the window's
    // frame.
    QRect placed(QPoint(0, 0), Measures.Client);
    placed.moveCenter(Screen_Rect.center());
    move(placed.topLeft());
}

QPushButton* TMessage_Dialog::Button(TMessage_Button button) const {
    return Buttons[static_cast<std::size_t>(button)];
}

TMessage_Result TMessage_Dialog::Run() { return static_cast<TMessage_Result>(exec()); }

void TMessage_Dialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc presses the cancel button; a box without one ignores it.
        if (Escape_Button) Escape_Button->click();
        // Returning here keeps the key from QDialog, whose own handling of Esc would call reject()
        // and close even a box without a cancel button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMessage_Dialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window's frame is known once it is shown: centre the whole window.
    QRect frame = frameGeometry();
    frame.moveCenter(Screen_Rect.center());
    move(frame.topLeft());
}

// Closing the window from its title bar arrives here through QDialog. The override makes it end
// with the Cancel result, where QDialog's own version would end with its general Rejected code.
void TMessage_Dialog::reject() { done(static_cast<int>(TMessage_Result::Cancel)); }

TMessage_Result Show_Message_Dialog(const TMessage_Request& request, QWidget* parent) {
    TMessage_Dialog dialog(request, parent ? parent : QApplication::activeWindow());
    return dialog.Run();
}

TMessage_Result TDialog_Presenter::Present(const TMessage_Request& request) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Without a GUI, or once it is closing down, nobody can answer.
    if (!app || QCoreApplication::closingDown()) return Unattended_Result(request.Buttons);
    // On the window thread the box must be run directly: a blocking queued call to the caller's
    // own thread would deadlock.
    if (QThread::currentThread() == app->thread()) return Present_Here(request);
    // The unattended answer is what the caller gets if the queued call is never carried out.
    TMessage_Result result = Unattended_Result(request.Buttons);
    // The calling thread waits until the box is answered, which is why the lambda may capture
    // request and result by reference. The window thread must not be waiting for that caller
    // meanwhile, or neither would go on.
    QMetaObject::invokeMethod(
        app, [&] { result = Present_Here(request); }, Qt::BlockingQueuedConnection);
    return result;
}

TMessage_Result TDialog_Presenter::Present_Here(const TMessage_Request& request) {
    TMessage_Dialog dialog(request, QApplication::activeWindow());
    // Connected before Run(), which does not return until the box is closed. With the dialog as
    // context, the connection ends when the dialog goes.
    if (Help) QObject::connect(&dialog, &TMessage_Dialog::Help_Requested, &dialog, Help);
    return dialog.Run();
}

}  // namespace brindle
